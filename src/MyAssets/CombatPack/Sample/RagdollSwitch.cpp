/*
 * Turns a button call into two ordered steps: limbs go to physics, then get the push.
 */
#include "MyAssets/CombatPack/Sample/RagdollSwitch.h"

void RagdollSwitch::Fall() {
    RagdollController& ragdoll = *_ragdoll;
    ragdoll.SetRagdoll(true);
    ragdoll.SetForce(_push);
}

void RagdollSwitch::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_ragdoll", _ragdoll);
    v("_push", _push);
}
