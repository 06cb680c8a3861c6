/*
 * Keeps two things in step while items come and go: the order of Resources and the slot each item
 * is parented to. Additions, including the receiving half of a give, go through AddResource, which
 * appends at the top. Removing an item from below the top shifts the stack indices of those above
 * it, and RearrangeResources then re-parents them to match. Adds and gives play the change sound,
 * uses do not.
 */
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioManager.h"
#include "engine/core/Objects.h"
#include "engine/tween/TransformTweens.h"

namespace tween = engine::tween;

engine::Vector3 ResourceContainer::GetContainerPositon(int index) const {
    // Occupied or not, a slot counts: with 3 slots, 0 to 2 are accepted. The negative test must
    // precede the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= MaxCount()) {
        throw std::out_of_range(ToString() + ": no slot " + std::to_string(index) + " among " +
                                std::to_string(MaxCount()));
    }
    return Container[static_cast<size_t>(index)]->Position();
}

bool ResourceContainer::Refuses(const Resource& resource) const {
    return std::find(IgnoreResourceTag.begin(), IgnoreResourceTag.end(), resource.Tag) !=
           IgnoreResourceTag.end();
}

void ResourceContainer::PlayChangeSound() const {
    if (!_onChangeStack)
        return;
    // With 3 items on 4 slots the pitch is 1.75. The casts keep the division from truncating to 0
    // or 1.
    const float pitch = 1.0f + static_cast<float>(Stack()) / static_cast<float>(MaxCount());
    engine::AudioManager::Current().PlayEffect(_onChangeStack, 1, 0, pitch);
}

void ResourceContainer::AddResource(Resource& resource) {
    if (Refuses(resource) || IsFull())
        return;
    engine::Transform& item = resource.GetTransform();
    // A tween still running from an earlier jump would go on moving the item's local position,
    // which is about to be measured from another parent.
    tween::KillTweensOf(item, true);
    // Stack() is read before the append, so with two items held this is Container[2], the first
    // free slot.
    item.SetParent(&*Container[static_cast<size_t>(Stack())], true);
    tween::RotateLocal(item, {0, 0, 0}, 0);
    Resources.emplace_back(&resource);
    PlayChangeSound();
}

void ResourceContainer::GiveResource(ResourceContainer& to, int index) {
    if (index < 0 || index >= Stack() || to.IsFull())
        return;
    Resource& resource = *Resources[static_cast<size_t>(index)];
    // AddResource refuses silently, so without this test a refused item would still be erased
    // below and belong to neither stack.
    if (to.Refuses(resource))
        return;
    to.AddResource(resource);
    // Has to follow AddResource, which completes running tweens and sets the slot that local zero
    // refers to.
    tween::JumpLocal(resource.GetTransform(), {0, 0, 0}, 2, 1, 0.2f);
    Resources.erase(Resources.begin() + index);
    // Giving index 1 of 4 leaves 3 items, and 1 < 3 means some were above the gap. Giving index 3
    // leaves 3 as well, and nothing has to move.
    if (index < Stack())
        RearrangeResources();
    PlayChangeSound();
}

void ResourceContainer::UseResource() {
    if (Resources.empty())
        return;
    engine::Ref<Resource> item = Resources.back();
    Resources.pop_back();
    // The callback holds its own reference because the stack entry is already gone; the test
    // covers an item destroyed during the shrink.
    tween::Scale(item->GetTransform(), engine::Vector3{0, 0, 0}, 0.2f).OnComplete([item] {
        if (item)
            engine::Destroy(item->Owner());
    });
}

void ResourceContainer::UseResource(int index) {
    // Position 1 is Resources[0]. The -1 of GerResourceIndexWithTag is turned away here, so its
    // result can be passed straight in.
    if (index <= 0 || index > Stack())
        return;
    engine::Ref<Resource> item = Resources[static_cast<size_t>(index - 1)];
    Resources.erase(Resources.begin() + (index - 1));
    engine::Ref<ResourceContainer> self(this);
    tween::Scale(item->GetTransform(), engine::Vector3{0, 0, 0}, 0.2f).OnComplete([item, self] {
        if (item)
            engine::Destroy(item->Owner());
        if (self)
            self->RearrangeResources();
    });
}

void ResourceContainer::RearrangeResources() {
    for (size_t i = 0; i < Resources.size(); ++i) {
        engine::Transform& item = Resources[i]->GetTransform();
        // Keeping the world position lets the slide start from where the item is now.
        item.SetParent(&*Container[i], true);
        tween::MoveLocal(item, {0, 0, 0}, 0.2f);
        item.SetLocalRotation(engine::Quaternion::Identity());
    }
}

int ResourceContainer::GerResourceIndexWithTag(const std::string& tag) const {
    for (size_t i = 0; i < Resources.size(); ++i) {
        // The result is one-based, as UseResource(int) expects; GiveResource needs it reduced by
        // one.
        if (Resources[i]->Tag == tag)
            return static_cast<int>(i) + 1;
    }
    return -1;
}

void ResourceContainer::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_onChangeStack", _onChangeStack);
    v("IgnoreResourceTag", IgnoreResourceTag);
    v("Container", Container);
}
