#pragma once
// BoltsManager: the game manager of a level scene. It owns the hand, an ordered row of hand slots
// placed in the scene, and turns every accepted tap on a screw into one tween sequence: pick-out,
// flight into the first free slot, landing. Three screws of one colour in the hand leave it
// together; the others close up; when no untaken screw is left, the next level loads (Clear).
// The state machine it inherits stays in its first state.
//
// The tap sequence of AddScrew, in seconds from the tap (the sequence's own time runs linearly):
//   0.0-0.1  the model spins three turns about Z and moves 2 toward the camera; the screw object
//            shakes (all linear)
//   0.1      pop sound
//   0.1-0.4  the model jumps to its slot (power 2), turns to (-60, 50, -30), scales to 0.4
//   0.4      the slot's FlashMaterial flashes
//   0.4-0.6  the model and the flash component's transform get a punch of (0, -0.25, 0)
//   0.6      clear check, unless this tap completed three of a colour; then:
//   0.6      match sound; the three models fly to the world point (0, 2, -3), spin three turns
//            about Y (in-out-sine) and grow by 0.5 (0.5 s)
//   1.1      each of the three shrinks to nothing (0.5 s) and its object is then deactivated; the
//            screws still in the hand slide to their slots (0.5 s, in-out-sine); clear check
// The hand changes at once, inside AddScrew: the take event is pushed before the time line is
// built, and a matched three leave the hand during the call, so the next tap's slot is already
// the closed-up one.
//
// Faults: a full hand is refused (empty sequence, no sound, no event); a manager without hand
// slots logs an error naming itself when the level starts, and refuses every tap so. The level
// clears once: later clear checks of time lines still running request nothing. A slot without a set
// transform or flash entry, or a screw without a model, faults the call before anything changes
// (std::out_of_range or MissingReferenceError naming the manager and the slot).

#include <optional>
#include <vector>

#include "MyAssets/FlashMaterial.h"
#include "MyAssets/GameSystem/GameManager.h"
#include "MyAssets/GameSystem/GenericGameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/tween/Tween.h"
#include "puzzle/Screw.h"

class BoltsManager : public GameSystem::GameManager<GenericGameState> {
public:
    ENGINE_OBJECT_TYPE(BoltsManager)

    using ScrewList = engine::rx::ReactiveCollection<engine::Ref<Screw>>;
    using TakeEvent = ScrewList::AddEvent;

    /// The manager of the current level scene: set by its creation step, never cleared (the next
    /// level's manager replaces it; in between it is absent).
    static engine::Ref<BoltsManager> Instance;

    /// Seconds of the pick-out; also the delay after which a taken screw switches its hit shape
    /// off and the boards test their pins again.
    static constexpr float ScrewPickTime = 0.1f;

    /// The add events of the hand: {slot index, screw}, pushed inside AddScrew the moment the
    /// screw enters the hand. The same stream on every read.
    const engine::rx::Observable<TakeEvent>& OnTakeScrew() const;

    /// Builds the whole reaction to an accepted tap on `screw` (marked taken by its caller) and
    /// returns its sequence, which plays by itself.
    engine::Sequence AddScrew(Screw& screw);

    /// The hand in slot order (for tests and tools).
    const ScrewList& HandScrews() const { return Hand(); }
    /// The screws not yet in the hand.
    const ScrewList& StageScrews() const;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    /// After the base's step (the state machine): Instance, the two collections and the stage.
    void OnManagerCreate() final;

private:
    /// Starts the level's background music.
    void OnStart() final;

    const ScrewList& Hand() const;
    ScrewList& Hand();
    engine::Transform& SlotTransform(int slot) const;
    FlashMaterial& SlotFlash(int slot) const;
    void PlaceLanding(engine::Sequence& sequence, Screw& screw, engine::Transform& slotTransform,
                      FlashMaterial& flash);
    void PlaceMatch(engine::Sequence& sequence, const std::vector<engine::Ref<Screw>>& matched);
    void CompactHand();
    void CheckClear();

    std::optional<ScrewList> _stageScrews;
    std::optional<ScrewList> _handScrews;
    std::vector<engine::Ref<engine::Transform>> _handScrewTransform;
    std::vector<engine::Ref<FlashMaterial>> _flashMaterials;
    engine::Ref<engine::AudioClip> _drill;
    engine::Ref<engine::AudioClip> _match;
    engine::Ref<engine::AudioClip> _pop;
    engine::Ref<engine::AudioClip> _bgm;
    bool _clearRequested = false;
};
