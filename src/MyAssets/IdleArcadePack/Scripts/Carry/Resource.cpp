/*
 * Passes the item's kind to the field visitor after the base component's fields.
 */
#include "MyAssets/IdleArcadePack/Scripts/Carry/Resource.h"

void Resource::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("Tag", Tag);
}
