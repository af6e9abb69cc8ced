#pragma once
// Checked handles to GPU resources the renderer owns. A handle is an index plus a generation;
// once its resource is destroyed the handle reads as stale and draws with it are skipped.
#include <cstdint>

namespace engine::render {

template <typename Tag>
struct Handle {
  uint32_t index = 0;       ///< slot + 1; 0 is the empty handle
  uint32_t generation = 0;  ///< bumped each time the slot is reused
  constexpr bool IsEmpty() const { return index == 0; }
  constexpr bool operator==(const Handle&) const = default;
};

struct MeshTag;
struct MaterialTag;
struct TextureTag;
using MeshId = Handle<MeshTag>;
using MaterialId = Handle<MaterialTag>;
using TextureId = Handle<TextureTag>;

}  // namespace engine::render
