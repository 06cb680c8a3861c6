#pragma once
// Process-wide change stamps of render assets, so that a retained draw list (RenderService) and a
// recording backend (NullRenderBackend) can tell in one compare whether their copies may be stale,
// instead of visiting every material and mesh each frame. A stamp only grows; a reader keeps the
// value it last saw and re-checks its copies when the stamp has moved. Like the hierarchy epoch
// they are caches' invalidation marks, not state, so they are shared by every runtime.

namespace engine::detail {

struct DrawStamps {
    /// Grows when a material, mesh or shader is destroyed (a draw may now name a dead object).
    static inline unsigned AssetsReleased = 0;
    /// Grows when a material's shader is replaced (draw order depends on the shader).
    static inline unsigned ShadersSwapped = 0;
    /// Grows on every change of any material's Version (shader or value).
    static inline unsigned MaterialsChanged = 0;
};

}  // namespace engine::detail
