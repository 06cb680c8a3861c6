#pragma once
// Small utility operations of the kit. Each takes the object it works on first. Engine objects are
// passed as engine::Ref, so a component, a scene object or a reference to one may be given; a none
// reference faults the call with engine::MissingReferenceError.
//
// Timed execution runs on a routine of `self`: it ends, without running further, when `self` or its
// object is destroyed or the object is deactivated (disabling `self` alone does not stop it).
// Seconds are scaled game time; a wait ends no earlier than the next frame.
//
// Every random draw (GetRandom, GetRandomOne, Shuffle) uses the engine's shared generator
// (engine::Random), so seeding it makes the results repeatable.

#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

class Extensions {
public:
    Extensions() = delete;

    // --- Timed execution ----------------------------------------------------------------------
    /// Calls `action` once, in the first frame after `delay` seconds (the next frame for 0 or
    /// less); never inside this call. An empty `action` faults the routine when the wait is over.
    static void ExecWithDelay(engine::Ref<engine::Component> self, float delay, std::function<void()> action);
    /// Calls `action` in the next frame.
    static void ExecNextFrame(engine::Ref<engine::Component> self, std::function<void()> action);
    /// Calls `action` (when set) now and then after every further `interval` seconds, at most once
    /// a frame and without catching up, until stopped through the handle or with `self`'s object.
    static engine::RoutineHandle ExecWithInterval(engine::Ref<engine::Component> self, float interval,
                                                  std::function<void()> action);

    // --- Scene objects ------------------------------------------------------------------------
    /// A copy of `obj` beside it: same parent, local position and local scale.
    static engine::SceneObject& Clone(engine::Ref<engine::SceneObject> obj);
    /// Child `index` of `self`'s transform, in child order; std::out_of_range outside it.
    static engine::SceneObject& GetChild(engine::Ref<engine::SceneObject> self, int32_t index);

    // --- Rectangle edge offsets (distances positive inward) -----------------------------------
    static void SetLeft(engine::Ref<engine::RectTransform> rt, float left);
    static void SetRight(engine::Ref<engine::RectTransform> rt, float right);
    static void SetTop(engine::Ref<engine::RectTransform> rt, float top);
    static void SetBottom(engine::Ref<engine::RectTransform> rt, float bottom);
    /// Lower-left offset (left, bottom), then upper-right offset (-right, -top).
    static void SetOffsets(engine::Ref<engine::RectTransform> rt, float left, float top, float bottom,
                           float right);

    // --- World-position setters ---------------------------------------------------------------
    static void SetX(engine::Ref<engine::Transform> transform, float x);
    static void SetY(engine::Ref<engine::Transform> transform, float y);
    static void SetZ(engine::Ref<engine::Transform> transform, float z);

    // --- Layer masks --------------------------------------------------------------------------
    /// Bit (`layer` modulo 32, its low five bits) of `mask`.
    static bool Contains(uint32_t mask, int32_t layer) { return ((mask >> (layer & 31)) & 1u) != 0; }

    // --- Planar angles (degrees in [-180, 180], 0 along +x, counter-clockwise positive) --------
    static float GetAngle(engine::Vector2 from, engine::Vector2 to);
    static float GetAngle(engine::Vector2 v);

    // --- Vector flattening --------------------------------------------------------------------
    /// (x, z): the ground plane seen from above.
    static engine::Vector2 ConvertTopDown(engine::Vector3 self) { return {self.x, self.z}; }
    static engine::Vector3 EraseX(engine::Vector3 self) { return {0, self.y, self.z}; }
    static engine::Vector3 EraseY(engine::Vector3 self) { return {self.x, 0, self.z}; }
    static engine::Vector3 EraseZ(engine::Vector3 self) { return {self.x, self.y, 0}; }

    // --- Integers -----------------------------------------------------------------------------
    /// A random integer in [0, self); 0 without a draw when `self` is 0 or negative.
    static int32_t GetRandom(int32_t self) { return engine::Random::Range(0, self); }
    /// Sets the variable to 0 and returns 0.
    static int32_t ToZero(int32_t& self) { return self = 0; }

    // --- Lists (std::out_of_range for an element of an empty list) ----------------------------
    template <class T>
    static bool IsEmpty(const std::vector<T>& list) {
        return list.size() == 0;
    }
    template <class T>
    static T GetFirst(const std::vector<T>& list) {
        return list.at(0);
    }
    template <class T>
    static T GetLast(const std::vector<T>& list) {
        const size_t count = list.size();
        return list.at(count - 1);
    }
    /// Element r, r drawn first from [0, count).
    template <class T>
    static T GetRandomOne(const std::vector<T>& list) {
        const int r = engine::Random::Range(0, static_cast<int>(list.size()));
        return list.at(static_cast<size_t>(r));
    }

    /// Fisher-Yates (Durstenfeld) in place, from the last element down: count - 1 draws, in order
    /// of decreasing index. Works on any list with a size and indexed read and write.
    template <class List>
    static void Shuffle(List& list) {
        const int n = static_cast<int>(std::ranges::size(list));
        for (int i = n - 1; i >= 1; --i) {
            const int j = engine::Random::Range(0, i + 1);
            std::ranges::range_value_t<List> temp = list[static_cast<size_t>(i)];
            list[static_cast<size_t>(i)] = list[static_cast<size_t>(j)];
            list[static_cast<size_t>(j)] = temp;
        }
    }
};
