#pragma once
// Keeps inactive copies of one template component for reuse. Copies are engine copies of the
// template's scene object (with its children), made as root objects of the active scene; they
// belong to that scene and go with it. The pool holds only the waiting copies, oldest first; it
// keeps no record of the copies it hands out.
//
// GetObject skips waiting copies that something else has destroyed (they are dropped), so every
// copy it hands out is live. ReturnObject does not check where a copy came from: each handed-out
// copy is to be returned once.

#include <queue>

#include "engine/core/Objects.h"
#include "engine/core/Ref.h"

namespace Utility::ObjectPool {

template <class T>
class ObjectPool {
public:
    /// Stores the template and makes `initialCapacity` inactive copies (none for 0 or less).
    /// MissingReferenceError when the template is none.
    ObjectPool(engine::Ref<T> prefab, int initialCapacity) : _prefab(prefab) {
        for (int i = 0; i < initialCapacity; ++i) {
            engine::Ref<T> copy = MakeCopy();
            copy->Owner().SetActive(false);
            _objects.push(copy);
        }
    }

    /// The oldest waiting copy, or a new copy when none is waiting, activated.
    T& GetObject() {
        engine::Ref<T> copy;
        while (!copy && !_objects.empty()) {
            copy = _objects.front();
            _objects.pop();
        }
        if (!copy)
            copy = MakeCopy();
        copy->Owner().SetActive(true);
        return *copy;
    }

    /// Deactivates `obj` and queues it for reuse; MissingReferenceError (nothing queued) for none.
    void ReturnObject(engine::Ref<T> obj) {
        obj->Owner().SetActive(false);
        _objects.push(obj);
    }

private:
    // The copy's counterpart of the template component: the same position among the T components
    // of the copied object.
    engine::Ref<T> MakeCopy() {
        const engine::SceneObject& original = _prefab->Owner();
        size_t index = 0;
        const auto originals = original.GetComponents<T>();
        while (index < originals.size() && !(originals[index] == _prefab))
            ++index;
        engine::SceneObject& copy = engine::Instantiate(original);
        return copy.GetComponents<T>().at(index);
    }

    engine::Ref<T> _prefab;
    std::queue<engine::Ref<T>> _objects;
};

}  // namespace Utility::ObjectPool
