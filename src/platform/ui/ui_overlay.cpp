/*
 * Append walks the UI's draw commands in list order, so what comes later is drawn on top. For each
 * command it first sets or clears the clip on the output, then sends it down one of two paths:
 * QuadFor translates a quad, while AddText lays the text out and may add a caret quad. The layout
 * buffer is a member that each text command overwrites, so the caret has to be worked out before
 * the next text.
 */
#include "platform/ui/ui_overlay.h"

#include <algorithm>

#include "platform/ui/sprite.h"

namespace engine {

namespace {
render::Rect ToRect(const UiRect& r) {
  return {r.x, r.y, r.width, r.height};
}
render::FillMethod ToFill(FillMethod m) {
  switch (m) {
    case FillMethod::Horizontal:
      return render::FillMethod::Horizontal;
    case FillMethod::Vertical:
      return render::FillMethod::Vertical;
    case FillMethod::Radial360:
      return render::FillMethod::Radial360;
  }
  return render::FillMethod::None;
}
render::Affine2 RotationOf(const UiDrawCommand& cmd) {
  // Zero rotation keeps the default transform. Other angles turn about the centre of the command's
  // rectangle.
  if (cmd.rotation == 0) return {};
  return render::Affine2::Rotation(cmd.rotation, cmd.rect.center());
}
}  // namespace

UiOverlayBuilder::UiOverlayBuilder(render::Font& regular, render::Font* bold,
                                   UiTextureLookup textures)
    : regular_(regular), bold_(bold), textures_(std::move(textures)) {}

render::QuadCommand UiOverlayBuilder::QuadFor(const UiDrawCommand& cmd) const {
  render::QuadCommand q;
  q.rect = ToRect(cmd.rect);
  q.color = cmd.color;
  if (cmd.texture && textures_) q.texture = textures_(*cmd.texture);
  q.uv = ToRect(cmd.uv);
  if (cmd.filled) {
    q.fill = ToFill(cmd.fillMethod);
    q.fillAmount = cmd.fillAmount;
    q.fillOrigin = cmd.fillOrigin;
    q.fillClockwise = cmd.fillClockwise;
  }
  // A fill wins over slicing: a command with both set keeps its fill and drops its slice borders.
  if (!cmd.filled && !cmd.slicePixels.empty()) {
    const SliceBorder& p = cmd.slicePixels;
    const SliceBorder& u = cmd.sliceUv;
    q.slicePixels = {p.left, p.right, p.top, p.bottom};
    q.sliceUv = {u.left, u.right, u.top, u.bottom};
  }
  q.transform = RotationOf(cmd);
  return q;
}

render::TextStyle UiOverlayBuilder::StyleFor(const UiDrawCommand& cmd) {
  render::TextStyle s;
  s.fontSize = cmd.fontSize;
  // The split needs TextAnchor numbered row by row, three to a row: value 5 gives column 5 % 3 = 2
  // and row 5 / 3 = 1.
  int a = static_cast<int>(cmd.alignment);
  s.hAlign = static_cast<render::HAlign>(a % 3);
  s.vAlign = static_cast<render::VAlign>(a / 3);
  s.bestFit = cmd.bestFit;
  s.minSize = cmd.minSize;
  // The upper size never drops below the lower one: min 20 with max 10 gives 20 for both.
  s.maxSize = std::max(cmd.minSize, cmd.maxSize);
  s.richText = cmd.richText;
  s.lineSpacing = cmd.lineSpacing;
  s.color = cmd.color;
  return s;
}

float UiOverlayBuilder::CaretWidth(int fontSize) {
  // One sixteenth of the font size but at least a pixel: 32 gives 2, while 12 gives 0.75 and is
  // raised to 1.
  return std::max(1.0f, static_cast<float>(fontSize) / 16.0f);
}

void UiOverlayBuilder::AddText(const UiDrawCommand& cmd, render::OverlayList& out) {
  render::TextStyle style = StyleFor(cmd);
  render::Rect rect = ToRect(cmd.rect);
  render::Affine2 rotation = RotationOf(cmd);
  render::LayoutText(regular_, bold_, cmd.text, rect.width, rect.height, style, layout_);
  // An effect copy is one flat colour, so it overwrites the colours the layout gave its glyphs.
  if (cmd.effect)
    for (render::PlacedGlyph& g : layout_.glyphs) g.color = cmd.color;
  out.AddTextLayout(rect, regular_, bold_, layout_, Color::White(), rotation);
  if (cmd.caret < 0) return;

  // An input field is one line: the caret sits after the measured text before it, where the
  // line's alignment puts the line.
  size_t caret = std::min(static_cast<size_t>(cmd.caret), cmd.text.size());
  // Best fit can lay the text out at another size than the one asked for, so the caret is measured
  // at the laid-out size when there is one.
  int px = layout_.fontSize > 0 ? layout_.fontSize : style.fontSize;
  float lineHeight = regular_.LineHeight(static_cast<float>(px));
  float lineWidth = render::MeasureText(regular_, bold_, cmd.text, px, style.richText).x;
  float before =
      render::MeasureText(regular_, bold_, cmd.text.substr(0, caret), px, style.richText).x;
  float x = rect.x + before;
  // In a rectangle 200 wide, with a line of 80 and 30 before the caret, centring puts it at 30 +
  // 60 = 90 and right alignment at 30 + 120 = 150.
  if (style.hAlign == render::HAlign::Center) x += (rect.width - lineWidth) * 0.5f;
  if (style.hAlign == render::HAlign::Right) x += rect.width - lineWidth;
  float y = rect.y;
  if (style.vAlign == render::VAlign::Middle) y += (rect.height - lineHeight) * 0.5f;
  if (style.vAlign == render::VAlign::Lower) y += rect.height - lineHeight;
  render::QuadCommand q;
  q.rect = {x, y, CaretWidth(px), lineHeight};
  q.color = cmd.color;
  // This turns about the text's centre, not the caret's own, so the caret stays in place within
  // rotated text.
  q.transform = rotation;
  out.AddQuad(q);
}

void UiOverlayBuilder::Append(const UiDrawList& list, render::OverlayList& out) {
  for (const UiDrawCommand& cmd : list.commands()) {
    if (cmd.clipped)
      out.SetClip(ToRect(cmd.clip));
    else
      out.ClearClip();
    if (cmd.kind == UiDrawKind::Quad)
      out.AddQuad(QuadFor(cmd));
    else
      AddText(cmd, out);
  }
  // Leaves no clip behind for whatever is added to the output next.
  out.ClearClip();
}

}  // namespace engine
