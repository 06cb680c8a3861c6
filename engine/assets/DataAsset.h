#pragma once
// engine::DataAsset: the base of data assets, objects that hold configuration values in a JSON
// file under assets/ (most under assets/Resources/<folder>/, found by type through Resources).
// A subclass registers with ENGINE_REGISTER_TYPE, names itself with ENGINE_OBJECT_TYPE, and lists
// its serialized fields, private ones too, in VisitFields; fields the file leaves out keep the
// defaults from the code. The asset database owns data assets; hold them through Ref<T>.
//
//     {"type": "Game::LevelSettings", "fields": {"Speed": 2.5, "Colors": ["Red", "Blue"]}}

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {

class DataAsset : public Object {
public:
    /// Lists the serialized fields (see engine/core/Fields.h).
    virtual void VisitFields(FieldVisitor& visitor) { (void)visitor; }
};

}  // namespace engine
