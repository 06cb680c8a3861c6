#pragma once
// Serialized fields. A component (or data asset) lists its serialized fields, private ones too, by
// their names in VisitFields:
//
//     void VisitFields(engine::FieldVisitor& v) override {
//         Base::VisitFields(v);
//         v("Target", Target);
//         v("_duration", _duration);
//     }
//
// The same list saves fields into a FieldMap and loads them back, so scene files and template
// copies need nothing more. A field that the input leaves out keeps its default from the code.

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Enum.h"
#include "engine/core/FieldValue.h"
#include "engine/core/Math.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Ref.h"

namespace engine {

/// Converts a field of type T to and from a FieldValue. Specialised below for every field kind.
template <class T, class Enable = void>
struct FieldCodec;

class FieldVisitor {
public:
    /// A visitor that writes every visited field into `out`.
    static FieldVisitor Saver(FieldMap& out) { return FieldVisitor(&out, nullptr); }
    /// A visitor that reads the visited fields present in `in` (absent ones keep their value).
    static FieldVisitor Loader(const FieldMap& in) { return FieldVisitor(nullptr, &in); }

    bool IsLoading() const { return _in != nullptr; }

    template <class T>
    void operator()(std::string_view name, T& field) {
        if (_out) {
            _out->emplace_back(std::string(name), FieldCodec<T>::Save(field));
            return;
        }
        for (size_t i = 0; i < _in->size(); ++i) {
            if ((*_in)[i].first != name)
                continue;
            _used.push_back(i);
            try {
                FieldCodec<T>::Load((*_in)[i].second, field);
            } catch (FieldError& error) {
                error.Prepend(name);
                throw;
            }
            return;
        }
    }

    /// Names in the input that no visited field took (unknown fields).
    std::vector<std::string> UnusedNames() const;

private:
    FieldVisitor(FieldMap* out, const FieldMap* in) : _out(out), _in(in) {}
    FieldMap* _out;
    const FieldMap* _in;
    std::vector<size_t> _used;
};

[[noreturn]] void ThrowFieldKind(std::string_view expected, const FieldValue& got);

template <>
struct FieldCodec<bool> {
    static FieldValue Save(bool v) { return v; }
    static void Load(const FieldValue& in, bool& v) {
        if (auto* b = in.As<bool>()) {
            v = *b;
            return;
        }
        ThrowFieldKind("a bool", in);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static FieldValue Save(T v) { return static_cast<int64_t>(v); }
    static void Load(const FieldValue& in, T& v) {
        const double d = in.NumberOr(std::numeric_limits<double>::quiet_NaN());
        if (std::isnan(d) || d != std::floor(d))
            ThrowFieldKind("a whole number", in);
        if (d < static_cast<double>(std::numeric_limits<T>::lowest()) ||
            d > static_cast<double>(std::numeric_limits<T>::max())) {
            throw FieldError("the number " + std::to_string(d) + " is out of range");
        }
        v = static_cast<T>(d);
    }
};

/// Refuses a number that is not finite or would not be as a float (1e39 becomes infinity).
inline void CheckFloatRange(double d, double max) {
    if (!(std::abs(d) <= max)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", d);
        throw FieldError(std::string("the number ") + text + " is out of range");
    }
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static FieldValue Save(T v) { return static_cast<double>(v); }
    static void Load(const FieldValue& in, T& v) {
        if (!in.IsNumber())
            ThrowFieldKind("a number", in);
        const double d = in.NumberOr(0);
        // 1e39 would become infinity as a float: refused rather than taken.
        CheckFloatRange(d, static_cast<double>(std::numeric_limits<T>::max()));
        v = static_cast<T>(d);
    }
};

template <>
struct FieldCodec<std::string> {
    static FieldValue Save(const std::string& v) { return v; }
    static void Load(const FieldValue& in, std::string& v) {
        if (auto* s = in.As<std::string>()) {
            v = *s;
            return;
        }
        ThrowFieldKind("a string", in);
    }
};

/// Enumerations are stored by value name.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldValue Save(E v) {
        const std::string_view name = EnumName(v);
        if (name.empty())
            return static_cast<int64_t>(v);
        return std::string(name);
    }
    static void Load(const FieldValue& in, E& v) {
        if (auto* s = in.As<std::string>()) {
            if (auto parsed = EnumParse<E>(*s)) {
                v = *parsed;
                return;
            }
            throw FieldError("\"" + *s + "\" is not a value of " + std::string(TypeName<E>()));
        }
        ThrowFieldKind("the name of a value of " + std::string(TypeName<E>()), in);
    }
};

/// Fixed-size float vectors ([x, y, ...]): vectors, colours, quaternions.
template <class T, size_t N>
struct FloatArrayCodec {
    static FieldValue Save(const T& v) {
        const float* f = reinterpret_cast<const float*>(&v);
        FieldList list;
        for (size_t i = 0; i < N; ++i)
            list.emplace_back(static_cast<double>(f[i]));
        return list;
    }
    static void Load(const FieldValue& in, T& v) {
        auto* list = in.As<FieldList>();
        if (!list || list->size() != N)
            ThrowFieldKind("a list of " + std::to_string(N) + " numbers", in);
        float* f = reinterpret_cast<float*>(&v);
        for (size_t i = 0; i < N; ++i) {
            if (!(*list)[i].IsNumber())
                ThrowFieldKind("a number", (*list)[i]);
            const double d = (*list)[i].NumberOr(0);
            CheckFloatRange(d, static_cast<double>(std::numeric_limits<float>::max()));
            f[i] = static_cast<float>(d);
        }
    }
};

template <>
struct FieldCodec<Vector2> : FloatArrayCodec<Vector2, 2> {};
template <>
struct FieldCodec<Vector3> : FloatArrayCodec<Vector3, 3> {};
template <>
struct FieldCodec<Vector4> : FloatArrayCodec<Vector4, 4> {};
template <>
struct FieldCodec<Color> : FloatArrayCodec<Color, 4> {};
template <>
struct FieldCodec<Quaternion> : FloatArrayCodec<Quaternion, 4> {};

template <class T>
struct FieldCodec<std::vector<T>> {
    static FieldValue Save(const std::vector<T>& v) {
        FieldList list;
        list.reserve(v.size());
        for (const auto& item : v)
            list.push_back(FieldCodec<T>::Save(item));
        return list;
    }
    static void Load(const FieldValue& in, std::vector<T>& v) {
        auto* list = in.As<FieldList>();
        if (!list)
            ThrowFieldKind("a list", in);
        std::vector<T> result(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            try {
                FieldCodec<T>::Load((*list)[i], result[i]);
            } catch (FieldError& error) {
                error.Prepend("[" + std::to_string(i) + "]");
                throw;
            }
        }
        v = std::move(result);
    }
};

/// Map keys are stored as text: strings as they are, enumerations by name, numbers in decimal.
template <class K>
struct MapKeyCodec {
    static std::string Save(const K& key) {
        if constexpr (std::is_same_v<K, std::string>) {
            return key;
        } else if constexpr (std::is_enum_v<K>) {
            return std::string(EnumName(key));
        } else {
            return std::to_string(key);
        }
    }
    static K Load(const std::string& text) {
        if constexpr (std::is_same_v<K, std::string>) {
            return text;
        } else if constexpr (std::is_enum_v<K>) {
            if (auto parsed = EnumParse<K>(text))
                return *parsed;
            throw FieldError("key \"" + text + "\" is not a value of " + std::string(TypeName<K>()));
        } else {
            try {
                size_t used = 0;
                const long long n = std::stoll(text, &used);
                if (used != text.size())
                    throw std::invalid_argument(text);
                return static_cast<K>(n);
            } catch (const std::exception&) {
                throw FieldError("key \"" + text + "\" is not a number");
            }
        }
    }
};

template <class Map>
struct MapCodec {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    static FieldValue Save(const Map& m) {
        FieldMap out;
        for (const auto& [key, value] : m)
            out.emplace_back(MapKeyCodec<K>::Save(key), FieldCodec<V>::Save(value));
        return out;
    }
    static void Load(const FieldValue& in, Map& m) {
        auto* entries = in.As<FieldMap>();
        if (!entries)
            ThrowFieldKind("an object of entries", in);
        Map result;
        for (const auto& [text, value] : *entries) {
            try {
                V item{};
                FieldCodec<V>::Load(value, item);
                result[MapKeyCodec<K>::Load(text)] = std::move(item);
            } catch (FieldError& error) {
                error.Prepend(text);
                throw;
            }
        }
        m = std::move(result);
    }
};

template <class K, class V>
struct FieldCodec<std::map<K, V>> : MapCodec<std::map<K, V>> {};
template <class K, class V>
struct FieldCodec<std::unordered_map<K, V>> : MapCodec<std::unordered_map<K, V>> {};

/// Loads a reference into an object of type T; the link's object must be a T.
Object* CheckLinkType(const FieldValue& in, std::string_view expected, bool (*isInstance)(Object*));

template <class T>
struct FieldCodec<Ref<T>> {
    static FieldValue Save(const Ref<T>& v) { return ObjectLink{v.TryGet()}; }
    static void Load(const FieldValue& in, Ref<T>& v) {
        Object* target =
            CheckLinkType(in, TypeName<T>(), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
        v = Ref<T>(target ? dynamic_cast<T*>(target) : nullptr);
    }
};

/// Callback lists: a list of {"target": reference, "method": name of a registered method}.
FieldValue SaveBindings(const std::vector<CallbackList<>::Binding>& bindings);
void LoadBindings(const FieldValue& in, CallbackList<>& list);

template <>
struct FieldCodec<CallbackList<>> {
    static FieldValue Save(const CallbackList<>& v) { return SaveBindings(v.Bindings()); }
    static void Load(const FieldValue& in, CallbackList<>& v) {
        v = CallbackList<>();
        LoadBindings(in, v);
    }
};

template <>
struct FieldCodec<CallbackListField<>> {
    static FieldValue Save(const CallbackListField<>& v) {
        return v ? SaveBindings(v->Bindings()) : FieldValue();
    }
    static void Load(const FieldValue& in, CallbackListField<>& v) {
        if (in.IsNull()) {
            v = nullptr;
            return;
        }
        v = MakeCallbackList<>();
        LoadBindings(in, *v);
    }
};

}  // namespace engine
