/*
 * Runs the rules and the animation of a screw-matching level. AddScrew is the entry: it updates
 * the hand and stage lists at once, then describes what the player sees as one tween sequence, so
 * game state runs ahead of the picture. Steps that depend on later state, closing up the hand and
 * checking for the end, are callbacks in that sequence and read the lists or screws when they run.
 * The lists exist only after the creation step, and their accessors throw before it.
 */
#include "puzzle/BoltsManager.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/Errors.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"

ENGINE_REGISTER_TYPE(BoltsManager);
// The level changes that a scene's callback lists may bind.
[[maybe_unused]] static const bool clearRegistered =
    engine::RegisterMethod<BoltsManager>("Clear", &BoltsManager::Clear);
[[maybe_unused]] static const bool restartRegistered =
    engine::RegisterMethod<BoltsManager>("Restart", &BoltsManager::Restart);

engine::Ref<BoltsManager> BoltsManager::Instance;

namespace {

namespace tween = engine::tween;
using engine::Ease;
using engine::RotateMode;
using engine::Vector3;

constexpr int MatchCount = 3;
// Where the matched screws fly before they shrink.
constexpr Vector3 MatchPoint{0, 2, -3};

void PlayEffect(const engine::Ref<engine::AudioClip>& clip) {
    engine::AudioManager::Current().PlayEffect(clip);
}

}  // namespace

void BoltsManager::OnManagerCreate() {
    Instance = this;
    _stageScrews.emplace();
    _handScrews.emplace();
    // A snapshot of the screws found now; afterwards AddScrew only removes from it. The clear
    // check does not use this list but asks the screws themselves.
    for (const engine::Ref<Screw>& screw : engine::FindAll<Screw>())
        _stageScrews->Add(screw);
}

void BoltsManager::OnStart() {
    // Every tap is then refused as on a full hand; without this line the level's author would
    // never learn why it cannot be played.
    if (_handScrewTransform.empty())
        engine::Log::Error(ToString() +
                           ": no hand slots (_handScrewTransform is empty), so no screw can be taken");
    engine::AudioManager::Current().PlayMusic(_bgm, 1, 0, 1, true, false);
}

const BoltsManager::ScrewList& BoltsManager::Hand() const {
    if (!_handScrews)
        throw engine::MissingReferenceError(ToString() + ": the hand is made by the creation step");
    return *_handScrews;
}
// Reuses the const overload's check. The cast only drops the const added by the inner cast, as
// this overload runs on a non-const manager.
BoltsManager::ScrewList& BoltsManager::Hand() {
    return const_cast<ScrewList&>(static_cast<const BoltsManager*>(this)->Hand());
}

const BoltsManager::ScrewList& BoltsManager::StageScrews() const {
    if (!_stageScrews)
        throw engine::MissingReferenceError(ToString() + ": the stage is made by the creation step");
    return *_stageScrews;
}

// Throws before the creation step, so subscribers must come after it, as a board does in its start
// step.
const engine::rx::Observable<BoltsManager::TakeEvent>& BoltsManager::OnTakeScrew() const {
    return Hand().ObserveAdd();
}

// Only the upper bound is checked: callers pass the hand's count or an index into it, so slot is
// not negative.
engine::Transform& BoltsManager::SlotTransform(int slot) const {
    const std::string where = ToString() + ": hand slot " + std::to_string(slot);
    if (slot >= static_cast<int>(_handScrewTransform.size()))
        throw std::out_of_range(where + " has no entry in _handScrewTransform");
    const engine::Ref<engine::Transform>& entry = _handScrewTransform[static_cast<size_t>(slot)];
    if (!entry)
        throw engine::MissingReferenceError(where + ": its transform is not set");
    return *entry;
}

FlashMaterial& BoltsManager::SlotFlash(int slot) const {
    const std::string where = ToString() + ": hand slot " + std::to_string(slot);
    if (slot >= static_cast<int>(_flashMaterials.size()))
        throw std::out_of_range(where + " has no entry in _flashMaterials");
    const engine::Ref<FlashMaterial>& entry = _flashMaterials[static_cast<size_t>(slot)];
    if (!entry)
        throw engine::MissingReferenceError(where + ": its FlashMaterial is not set");
    return *entry;
}

engine::Sequence BoltsManager::AddScrew(Screw& screw) {
    engine::Sequence sequence = tween::NewSequence();
    ScrewList& hand = Hand();
    // Slots fill one by one and this test stops at the last, so equality is enough. With no slots
    // it holds at once, as 0 == 0.
    if (hand.Count() == static_cast<int>(_handScrewTransform.size()))
        return sequence;

    // The hand has no gaps, so its count is the first free index: with two screws held, in slots 0
    // and 1, the new one gets slot 2.
    const int slot = hand.Count();
    // Everything that can fault is looked up first, so that a bad slot leaves the hand as it was.
    engine::Transform& slotTransform = SlotTransform(slot);
    FlashMaterial& flash = SlotFlash(slot);
    // Called only for its fault on a missing model; PlaceLanding fetches the model again.
    screw.Model();

    PlayEffect(_drill);
    // Subscribers to the take event run inside this call, while the screw is still in the stage
    // list as well.
    hand.Add(engine::Ref<Screw>(screw));
    _stageScrews->Remove(engine::Ref<Screw>(screw));
    PlaceLanding(sequence, screw, slotTransform, flash);

    // The new screw is already in the hand and so counts itself. Matches are copied out first
    // because removing them inside the loop would change the list being walked.
    std::vector<engine::Ref<Screw>> matched;
    for (const engine::Ref<Screw>& held : hand) {
        if (held->ScrewColor() == screw.ScrewColor())
            matched.push_back(held);
    }
    const engine::Ref<BoltsManager> self(this);
    if (static_cast<int>(matched.size()) == MatchCount) {
        PlaceMatch(sequence, matched);
        for (const engine::Ref<Screw>& gone : matched)
            hand.Remove(gone);
        // Queued behind the match animation. For red, blue, red plus a tapped red, blue drops from
        // index 1 to 0 at once, but its model slides over only when this callback runs.
        if (hand.Count() > 0)
            sequence.AppendCallback([self] { self->CompactHand(); });
    }
    sequence.AppendCallback([self] { self->CheckClear(); });
    return sequence;
}

// Append starts a step after the previous one and Join runs beside it, so the landing lasts 0.1 +
// 0.3 + 0.2 = 0.6 s.
void BoltsManager::PlaceLanding(engine::Sequence& sequence, Screw& screw, engine::Transform& slotTransform,
                                FlashMaterial& flash) {
    engine::Transform& model = screw.Model();
    const tween::ShakeSettings shake{0.025f, 10, 90, false, engine::ShakeRandomness::Full};

    sequence.Append(tween::Rotate(model, {0, 0, 1080}, ScrewPickTime, RotateMode::Fast)
                        .SetRelative()
                        .SetEase(Ease::Linear));
    sequence.Join(tween::MoveZ(model, -2, ScrewPickTime).SetRelative().SetEase(Ease::Linear));
    // The shake moves the screw's own transform and MoveZ the model beneath it, so the two do not
    // write the same position.
    sequence.Join(tween::ShakePosition(screw.GetTransform(), ScrewPickTime, shake).SetEase(Ease::Linear));
    sequence.AppendCallback([pop = _pop] { PlayEffect(pop); });

    sequence.Append(tween::Jump(model, slotTransform.Position(), 2, 1, 0.3f));
    sequence.Join(tween::Rotate(model, {-60, 50, -30}, 0.3f, RotateMode::Fast));
    sequence.Join(tween::Scale(model, 0.4f, 0.3f));
    sequence.AppendCallback([target = engine::Ref<FlashMaterial>(flash)] { target->Flash(); });

    sequence.Append(tween::PunchPosition(model, {0, -0.25f, 0}, 0.2f, 10, 1));
    sequence.Join(tween::PunchPosition(flash.GetTransform(), {0, -0.25f, 0}, 0.2f, 2, 1));
}

// The first Join follows a callback, which takes no time, so all the flights start together with
// the match sound.
void BoltsManager::PlaceMatch(engine::Sequence& sequence, const std::vector<engine::Ref<Screw>>& matched) {
    sequence.AppendCallback([match = _match] { PlayEffect(match); });
    for (const engine::Ref<Screw>& screw : matched) {
        engine::Transform& model = screw->Model();
        sequence.Join(tween::Move(model, MatchPoint, 0.5f));
        sequence.Join(tween::Rotate(model, {0, 1080, 0}, 0.5f, RotateMode::Fast)
                          .SetRelative()
                          .SetEase(Ease::InOutSine));
        // Relative to the landed size: a model resting at 0.4 grows to 0.9.
        sequence.Join(tween::Scale(model, 0.5f, 0.5f).SetRelative());
    }
    for (const engine::Ref<Screw>& screw : matched) {
        sequence.AppendCallback([screw] {
            engine::Transform& model = screw->Model();
            // The shrink completes only while its target lives, and the model lives only under
            // its screw's object, so the raw pointer is safe when the callback runs.
            engine::Transform* shrinking = &model;
            // Started on its own, outside the sequence, which therefore does not wait for the 0.5
            // s shrink before closing up the hand and checking for the end.
            tween::Scale(model, 0.0f, 0.5f).OnComplete([shrinking] {
                if (engine::Transform* parent = shrinking->Parent())
                    parent->Owner().SetActive(false);
            });
        });
    }
}

// Slots are taken from the hand as it is now, so screws added since the match are moved to their
// places too.
void BoltsManager::CompactHand() {
    const ScrewList& hand = Hand();
    for (int i = 0; i < hand.Count(); ++i) {
        tween::Move(hand[i]->Model(), SlotTransform(i).Position(), 0.5f).SetEase(Ease::InOutSine);
    }
}

void BoltsManager::CheckClear() {
    // The time lines still running when the last screw goes each end with a check; one request to
    // load the next scene is enough (a failed load is logged once, not once per time line).
    if (_clearRequested)
        return;
    // A walk, not FindAll: the check runs in frames without a tap, which allocate nothing.
    const bool everyScrewTaken =
        engine::ForEachActive<Screw>([](const Screw& screw) { return screw.Taken(); });
    if (everyScrewTaken) {
        // Set before the call, so it stays set even if Clear throws.
        _clearRequested = true;
        Clear();
    }
}

void BoltsManager::VisitFields(engine::FieldVisitor& v) {
    GameManager::VisitFields(v);
    // Both lists are indexed by the same slot number, so entry i of each must belong to the same
    // slot.
    v("_handScrewTransform", _handScrewTransform);
    v("_flashMaterials", _flashMaterials);
    v("_drill", _drill);
    v("_match", _match);
    v("_pop", _pop);
    v("_bgm", _bgm);
}
