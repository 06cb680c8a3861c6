#pragma once
// ResourceContainer: a stack of items on a fixed set of slot anchors. The item at stack index i is a
// child of slot i (Container[i]), at local position 0 once its tween has ended, with the identity
// local rotation; index 0 is the bottom. The container only references its items (scene objects);
// a used item's object is destroyed when its 0.2 s shrink ends.
//
// Every add and give plays the change sound, if one is set, at pitch 1 + Stack / MaxCount counted
// after the change (1.0 empty .. 2.0 full).
//
// Capacity: the stack never holds more items than slots. An add to a full container is refused like
// an add of a refused kind (nothing changes, nothing plays); the caller keeps the item and decides
// what becomes of it. A give to a full receiver, or of an index outside the stack, changes nothing.
// A give from below the top re-slots the items above it at once (as UseResource(int) does after its
// shrink), so no two items ever share a slot.

#include <string>
#include <vector>

#include "MyAssets/IdleArcadePack/Scripts/Carry/Resource.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class ResourceContainer : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(ResourceContainer)

    /// The slot anchors, bottom first; their number is the capacity.
    std::vector<engine::Ref<engine::Transform>> Container;
    /// The stack, bottom first; changed only by the operations below.
    std::vector<engine::Ref<Resource>> Resources;

    int MaxCount() const { return static_cast<int>(Container.size()); }
    int Stack() const { return static_cast<int>(Resources.size()); }
    bool IsEmpty() const { return Stack() == 0; }
    bool IsFull() const { return Stack() == MaxCount(); }

    /// The world position of slot `index`; std::out_of_range naming the container when there is no
    /// such slot.
    engine::Vector3 GetContainerPositon(int index) const;
    /// Puts `resource` on top: completes its running tweens, re-parents it under the first free slot
    /// keeping its world position (callers animate it into place), turns it to the identity
    /// rotation at the next tween update, and plays the change sound.
    void AddResource(Resource& resource);
    /// Moves the item at 0-based `index` to the top of `to`, which jumps it into its new slot in
    /// 0.2 s; plays the receiver's change sound, then this one's.
    void GiveResource(ResourceContainer& to, int index);
    /// Removes the top item at once and shrinks it away over 0.2 s; then its object is destroyed.
    void UseResource();
    /// Removes the item at 1-based position `index` at once; after its 0.2 s shrink its object is
    /// destroyed and the items left slide into their slots over 0.2 s. Outside 1..Stack: nothing.
    void UseResource(int index);
    /// The 1-based position of the lowest item of kind `tag` (case-sensitive), or -1.
    int GerResourceIndexWithTag(const std::string& tag) const;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    /// Refused kinds: an item whose Tag is listed is never added.
    std::vector<std::string> IgnoreResourceTag;

private:
    bool Refuses(const Resource& resource) const;
    void PlayChangeSound() const;
    /// Moves every item to the slot of its stack index, sliding over 0.2 s.
    void RearrangeResources();

    engine::Ref<engine::AudioClip> _onChangeStack;
};
