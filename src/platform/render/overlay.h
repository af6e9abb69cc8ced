#pragma once
// The 2D overlay the UI draws into: screen-space quads, filled images and text in pixels
// (origin top-left, y down), drawn after all cameras in the order they were added. Geometry is
// built on the CPU as commands are added; consecutive commands that need no second image, atlas
// or clip share one draw call. Clear() keeps every buffer's capacity.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/font.h"
#include "platform/render/handles.h"
#include "platform/render/text_layout.h"

namespace engine::render {

/// Axis-aligned rectangle in pixels (overlay) or texture space.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
};

/// 2D affine map p' = (a*x + c*y + tx, b*x + d*y + ty), applied after a command's rectangle.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// Rotation by `degrees` counter-clockwise as seen on screen, about `pivot` (pixels).
  static Affine2 Rotation(float degrees, Vec2 pivot);
  bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

/// How much of an image shows. Origins: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
/// Radial360 0 bottom / 1 right / 2 top / 3 left.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// Widths of a 9-slice border: in pixels on screen, and the same border in the texture's uv units.
struct SliceBorder {
  float left = 0, right = 0, top = 0, bottom = 0;
};

/// A solid or textured rectangle.
struct QuadCommand {
  Rect rect;
  Color color = Color::White();  ///< tint, multiplied with the texture
  TextureId texture;             ///< empty: solid colour
  Rect uv{0, 0, 1, 1};           ///< texture area, v up (0 = image bottom)
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;  ///< 0..1
  int fillOrigin = 0;
  bool fillClockwise = true;  ///< Radial360 only
  /// 9-slice: corners keep their size, edges stretch one way, the middle both (FillMethod::None
  /// only). Off when every border is 0.
  SliceBorder slicePixels;
  SliceBorder sliceUv;
  Affine2 transform;
};

/// How the overlay shader colours a vertex's triangle.
enum OverlayMode : int { kOverlayImage = 0, kOverlayText = 1, kOverlaySolid = 2 };

/// One vertex of overlay geometry.
struct OverlayVertex {
  float x, y;
  float u, v;
  float r, g, b, a;
  float mode;  ///< an OverlayMode
};

/// A run of triangles sharing one clip, at most one image texture and at most one glyph atlas;
/// solid quads fit into any batch, so a panel, its label and its icon can share one call.
struct OverlayBatch {
  TextureId texture;                       ///< image of the kOverlayImage triangles, if any
  std::shared_ptr<const FontAtlas> atlas;  ///< glyph coverage of the kOverlayText triangles
  bool clipped = false;
  Rect clip;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class OverlayList {
 public:
  /// Forgets all commands, keeping capacity.
  void Clear();

  /// Clip rectangle for commands added from now on (pixels); nested clips are the caller's
  /// business (pass their intersection).
  void SetClip(const Rect& clip);
  void ClearClip();

  void AddQuad(const QuadCommand& quad);
  /// Lays out and adds `text` inside `rect`. `bold` may be null.
  void AddText(const Rect& rect, Font& font, Font* bold, std::string_view text,
               const TextStyle& style, const Affine2& transform = {});
  /// Adds a layout made earlier with LayoutText for this rectangle (a cached layout costs no
  /// re-layout). `tint` multiplies every glyph colour.
  void AddTextLayout(const Rect& rect, Font& font, Font* bold, const TextLayout& layout,
                     Color tint = Color::White(), const Affine2& transform = {});

  const std::vector<OverlayVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<OverlayBatch>& Batches() const { return batches_; }

 private:
  OverlayBatch& BatchFor(TextureId texture, const std::shared_ptr<const FontAtlas>& atlas,
                         uint32_t firstIndex);
  void AddGlyphs(const Rect& rect, Font& font, const TextLayout& layout, bool bold, Color tint,
                 const Affine2& transform);

  std::vector<OverlayVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<OverlayBatch> batches_;
  bool clipped_ = false;
  Rect clip_;
  TextLayout scratch_;
};

/// Appends the visible part of a quad as triangles (local pixel coordinates, before the
/// transform): the whole rectangle, a shortened one for linear fills, or a fan for Radial360.
void AppendFilledQuad(const QuadCommand& quad, std::vector<OverlayVertex>& vertices,
                      std::vector<uint32_t>& indices);

}  // namespace engine::render
