#pragma once
// engine::AnimationAsset: the base of the animator's authored data (clips and controllers). The
// asset database loads one from a JSON file by its registered type (docs/scene-format.md), reads its
// serialized fields, records the file and calls Validate, which refuses bad data with
// AnimationDataError naming the place in the file. The asset database owns the asset.

#include <stdexcept>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {

/// Bad animation data: `Path` is the JSON path below the asset's "fields" ("$.fields.States[1].Clip").
class AnimationDataError : public std::runtime_error {
public:
    AnimationDataError(std::string path, const std::string& reason)
        : std::runtime_error(reason), Path(std::move(path)) {}
    std::string Path;
};

class AnimationAsset : public Object {
public:
    virtual void VisitFields(FieldVisitor& visitor) { (void)visitor; }
    /// Throws AnimationDataError when the loaded fields cannot be played.
    virtual void Validate() const {}

    /// The file it was loaded from; empty for an asset built in code.
    const std::string& File() const { return _file; }
    void SetFile(std::string file) { _file = std::move(file); }
    /// The file, or the asset's name when it was built in code; used in error messages.
    std::string Describe() const { return _file.empty() ? std::string(Name()) : _file; }

private:
    std::string _file;
};

/// Reads and writes a plain record (a struct with a VisitFields member) as an object of fields;
/// an unknown field is refused. Used for the keyframes, curves, states and transitions.
template <class T>
struct RecordCodec {
    static FieldValue Save(const T& record) {
        FieldMap out;
        FieldVisitor saver = FieldVisitor::Saver(out);
        const_cast<T&>(record).VisitFields(saver);
        return out;
    }
    static void Load(const FieldValue& in, T& record) {
        auto* fields = in.As<FieldMap>();
        if (!fields)
            ThrowFieldKind("an object of fields", in);
        FieldVisitor loader = FieldVisitor::Loader(*fields);
        record.VisitFields(loader);
        for (const std::string& name : loader.UnusedNames())
            throw FieldError("unknown field \"" + name + "\"");
    }
};

}  // namespace engine
