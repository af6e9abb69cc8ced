#include "platform/render/overlay.h"

#include <cmath>

namespace engine::render {
namespace {

void PushVertex(std::vector<OverlayVertex>& v, Vec2 p, Vec2 uv, Color c, OverlayMode mode) {
  v.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, static_cast<float>(mode)});
}

// Point on the border of the square [-1, 1]^2 in direction `angle` (radians, y up).
Vec2 SquareBorder(float angle) {
  float dx = std::cos(angle), dy = std::sin(angle);
  float m = std::max(std::fabs(dx), std::fabs(dy));
  return {dx / m, dy / m};
}

bool SameClip(const OverlayBatch& b, bool clipped, const Rect& clip) {
  if (b.clipped != clipped) return false;
  if (!clipped) return true;
  return b.clip.x == clip.x && b.clip.y == clip.y && b.clip.width == clip.width &&
         b.clip.height == clip.height;
}

}  // namespace

Affine2 Affine2::Rotation(float degrees, Vec2 pivot) {
  // Screen y points down, so a counter-clockwise turn on screen is a negative angle in the
  // y-down frame.
  float r = -degrees * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  Affine2 t;
  t.a = cs;
  t.b = sn;
  t.c = -sn;
  t.d = cs;
  t.tx = pivot.x - (cs * pivot.x - sn * pivot.y);
  t.ty = pivot.y - (sn * pivot.x + cs * pivot.y);
  return t;
}

void AppendFilledQuad(const QuadCommand& q, std::vector<OverlayVertex>& vertices,
                      std::vector<uint32_t>& indices) {
  const float amount = Clamp01(q.fillAmount);
  if (q.fill != FillMethod::None && amount <= 0.0f) return;
  const Rect& r = q.rect;
  const Rect& uv = q.uv;
  // Local frame: s, t in 0..1 across the rectangle with t = 0 at its bottom edge.
  auto point = [&](float s, float t) {
    return Vec2{r.x + s * r.width, r.y + (1.0f - t) * r.height};
  };
  auto tex = [&](float s, float t) { return Vec2{uv.x + s * uv.width, uv.y + t * uv.height}; };
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  const OverlayMode mode = q.texture.IsEmpty() ? kOverlaySolid : kOverlayImage;

  const SliceBorder& sp = q.slicePixels;
  if (q.fill == FillMethod::None && (sp.left > 0 || sp.right > 0 || sp.top > 0 || sp.bottom > 0)) {
    // Borders wider than the rectangle shrink in proportion, as a button squeezed below its
    // corner size still shows both corners.
    float sx = std::min(1.0f, r.width / std::max(sp.left + sp.right, 1e-6f));
    float sy = std::min(1.0f, r.height / std::max(sp.top + sp.bottom, 1e-6f));
    const float xs[4] = {r.x, r.x + sp.left * sx, r.x + r.width - sp.right * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + sp.top * sy, r.y + r.height - sp.bottom * sy, r.y + r.height};
    const SliceBorder& su = q.sliceUv;
    const float us[4] = {uv.x, uv.x + su.left, uv.x + uv.width - su.right, uv.x + uv.width};
    const float vs[4] = {uv.y + uv.height, uv.y + uv.height - su.top, uv.y + su.bottom, uv.y};
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col)
        PushVertex(vertices, {xs[col], ys[row]}, {us[col], vs[row]}, q.color, mode);
    for (uint32_t row = 0; row < 3; ++row) {
      for (uint32_t col = 0; col < 3; ++col) {
        uint32_t a = base + row * 4 + col, b = a + 1, c = a + 4, d = a + 5;
        if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;  // empty cell
        indices.insert(indices.end(), {a, b, d, a, d, c});
      }
    }
    return;
  }

  if (q.fill != FillMethod::Radial360 || amount >= 1.0f) {
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    if (q.fill == FillMethod::Horizontal) {
      if (q.fillOrigin == 1)
        s0 = 1 - amount;
      else
        s1 = amount;
    } else if (q.fill == FillMethod::Vertical) {
      if (q.fillOrigin == 1)
        t0 = 1 - amount;
      else
        t1 = amount;
    }
    const float s[4] = {s0, s1, s1, s0};
    const float t[4] = {t0, t0, t1, t1};
    for (int i = 0; i < 4; ++i)
      PushVertex(vertices, point(s[i], t[i]), tex(s[i], t[i]), q.color, mode);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    return;
  }

  // Radial: a fan from the centre through the border point at the start angle, every square
  // corner the sweep passes, and the border point at the end angle. Angles live in the unit
  // square so a quarter fill covers exactly one quadrant whatever the rectangle's aspect.
  static constexpr float kStart[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
  const float start = kStart[std::clamp(q.fillOrigin, 0, 3)];
  const float dir = q.fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * 2.0f * kPi;
  auto squareToLocal = [&](Vec2 p) { return Vec2{(p.x + 1) * 0.5f, (p.y + 1) * 0.5f}; };
  auto emit = [&](Vec2 sq) {
    Vec2 l = squareToLocal(sq);
    PushVertex(vertices, point(l.x, l.y), tex(l.x, l.y), q.color, mode);
  };
  emit({0, 0});
  emit(SquareBorder(start));
  // Corners sit at 45 + k*90 degrees; walk those strictly inside the sweep.
  const float quarter = kPi / 2;
  float rel0 = std::fmod((kPi / 4 - start) * dir + 4 * kPi, quarter);
  if (rel0 <= 1e-6f) rel0 += quarter;
  for (float rel = rel0; rel < sweep - 1e-6f; rel += quarter) {
    emit(SquareBorder(start + dir * rel));
  }
  emit(SquareBorder(start + dir * sweep));
  const uint32_t count = static_cast<uint32_t>(vertices.size()) - base;
  for (uint32_t i = 1; i + 1 < count; ++i)
    indices.insert(indices.end(), {base, base + i, base + i + 1});
}

void OverlayList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clipped_ = false;
}

void OverlayList::SetClip(const Rect& clip) {
  clipped_ = true;
  clip_ = clip;
}

void OverlayList::ClearClip() {
  clipped_ = false;
}

OverlayBatch& OverlayList::BatchFor(TextureId texture,
                                    const std::shared_ptr<const FontAtlas>& atlas,
                                    uint32_t firstIndex) {
  if (!batches_.empty()) {
    OverlayBatch& last = batches_.back();
    bool textureFits = texture.IsEmpty() || last.texture.IsEmpty() || last.texture == texture;
    bool atlasFits = !atlas || !last.atlas || last.atlas == atlas;
    if (textureFits && atlasFits && SameClip(last, clipped_, clip_)) {
      if (!texture.IsEmpty()) last.texture = texture;
      if (atlas) last.atlas = atlas;
      return last;
    }
  }
  OverlayBatch b;
  b.texture = texture;
  b.atlas = atlas;
  b.clipped = clipped_;
  b.clip = clip_;
  b.firstIndex = firstIndex;
  batches_.push_back(std::move(b));
  return batches_.back();
}

void OverlayList::AddQuad(const QuadCommand& quad) {
  // Blended, a fully transparent quad leaves every pixel as it was; the UI has some the size of
  // the screen (touch areas), which would cost a software rasteriser a blend at every pixel.
  if (quad.color.a <= 0.0f) return;
  const size_t firstVertex = vertices_.size();
  const size_t firstIndex = indices_.size();
  AppendFilledQuad(quad, vertices_, indices_);
  if (indices_.size() == firstIndex) return;
  if (!quad.transform.IsIdentity()) {
    for (size_t i = firstVertex; i < vertices_.size(); ++i) {
      Vec2 p = quad.transform.Apply({vertices_[i].x, vertices_[i].y});
      vertices_[i].x = p.x;
      vertices_[i].y = p.y;
    }
  }
  BatchFor(quad.texture, nullptr, static_cast<uint32_t>(firstIndex)).indexCount +=
      static_cast<uint32_t>(indices_.size() - firstIndex);
}

void OverlayList::AddText(const Rect& rect, Font& font, Font* bold, std::string_view text,
                          const TextStyle& style, const Affine2& transform) {
  LayoutText(font, bold, text, rect.width, rect.height, style, scratch_);
  AddTextLayout(rect, font, bold, scratch_, Color::White(), transform);
}

void OverlayList::AddTextLayout(const Rect& rect, Font& font, Font* bold, const TextLayout& layout,
                                Color tint, const Affine2& transform) {
  AddGlyphs(rect, font, layout, false, tint, transform);
  if (bold) AddGlyphs(rect, *bold, layout, true, tint, transform);
}

void OverlayList::AddGlyphs(const Rect& rect, Font& font, const TextLayout& layout, bool bold,
                            Color tint, const Affine2& transform) {
  bool any = false;
  for (const PlacedGlyph& g : layout.glyphs) any |= g.bold == bold;
  if (!any) return;
  for (const PlacedGlyph& g : layout.glyphs)
    if (g.bold == bold) font.Prepare(layout.fontSize, g.codepoint);
  std::shared_ptr<const FontAtlas> atlas = font.Atlas(layout.fontSize);
  const size_t firstIndex = indices_.size();
  for (const PlacedGlyph& g : layout.glyphs) {
    if (g.bold != bold) continue;
    GlyphQuad gq;
    if (!font.Quad(*atlas, g.codepoint, gq)) continue;
    if (gq.x1 <= gq.x0 || gq.y1 <= gq.y0) continue;
    Color c{g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * tint.a};
    if (c.a <= 0.0f) continue;
    // Glyph pens sit on whole pixels so small text stays crisp.
    float px = std::round(rect.x + g.x), py = std::round(rect.y + g.baseline);
    const Vec2 corners[4] = {{px + gq.x0, py + gq.y0},
                             {px + gq.x1, py + gq.y0},
                             {px + gq.x1, py + gq.y1},
                             {px + gq.x0, py + gq.y1}};
    const Vec2 uvs[4] = {{gq.u0, gq.v0}, {gq.u1, gq.v0}, {gq.u1, gq.v1}, {gq.u0, gq.v1}};
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
      PushVertex(vertices_, transform.Apply(corners[i]), uvs[i], c, kOverlayText);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (indices_.size() == firstIndex) return;
  BatchFor({}, atlas, static_cast<uint32_t>(firstIndex)).indexCount +=
      static_cast<uint32_t>(indices_.size() - firstIndex);
}

}  // namespace engine::render
