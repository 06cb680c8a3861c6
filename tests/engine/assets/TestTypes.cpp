/*
 * Makes the test types known to the engine by name, so that scene and asset files can create them,
 * and lists the fields of AllKinds under the keys those files use.
 */
#include "TestTypes.h"

#include "engine/core/TypeRegistry.h"

namespace assets_test {

void AllKinds::VisitFields(engine::FieldVisitor& v) {
    v("Count", Count);
    v("Speed", Speed);
    v("Flag", Flag);
    v("Label", Label);
    v("Tone", Tone);
    v("Point", Point);
    v("Offset", Offset);
    v("Tint", Tint);
    v("Turn", Turn);
    v("Numbers", Numbers);
    v("Words", Words);
    v("Scores", Scores);
    v("Weights", Weights);
    v("Target", Target);
    v("Buddy", Buddy);
    v("Paint", Paint);
    v("Clip", Clip);
    v("OnFire", OnFire);
    v("MaybeList", MaybeList);
    v("_secret", _secret);
}

ENGINE_REGISTER_TYPE(Partner);
ENGINE_REGISTER_TYPE(AllKinds);
ENGINE_REGISTER_TYPE(Spawner);
ENGINE_REGISTER_TYPE(Settings);
ENGINE_REGISTER_TYPE(SpecialSettings);
ENGINE_REGISTER_TYPE(OtherAsset);
// The bool is not read anywhere; its initializer makes Ping bindable before main starts.
[[maybe_unused]] static const bool pingRegistered = engine::RegisterMethod("Ping", &Partner::Ping);

}  // namespace assets_test
