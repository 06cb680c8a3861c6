/*
 * Passes the carrier's stack and tag to the field visitor.
 */
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourcePorter.h"

void ResourcePorter::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_container", _container);
    v("_porterTag", _porterTag);
}
