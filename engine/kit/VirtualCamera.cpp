/*
 * Saves and loads a camera's lens as a nested map of named fields. Both directions run through
 * VisitLens, so the names written and read stay the same.
 */
#include "engine/kit/VirtualCamera.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

void VisitLens(FieldVisitor& v, kit::Lens& lens) {
    v("Orthographic", lens.Orthographic);
    v("OrthographicSize", lens.OrthographicSize);
    v("FieldOfView", lens.FieldOfView);
}

}  // namespace

FieldValue FieldCodec<kit::Lens>::Save(const kit::Lens& lens) {
    FieldMap fields;
    FieldVisitor saver = FieldVisitor::Saver(fields);
    // VisitLens needs a mutable lens even for saving, so it works on a copy.
    kit::Lens copy = lens;
    VisitLens(saver, copy);
    return fields;
}

void FieldCodec<kit::Lens>::Load(const FieldValue& in, kit::Lens& lens) {
    // A value that is not a field map is reported before the lens is touched.
    const auto* fields = in.As<FieldMap>();
    if (!fields)
        ThrowFieldKind("an object of lens fields", in);
    FieldVisitor loader = FieldVisitor::Loader(*fields);
    VisitLens(loader, lens);
}

namespace kit {

ENGINE_REGISTER_TYPE(VirtualCamera);

void VirtualCamera::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("Lens", Lens);
}

}  // namespace kit
}  // namespace engine
