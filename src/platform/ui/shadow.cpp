#include "platform/ui/shadow.h"

#include "platform/ui/graphic.h"

namespace engine {

int Shadow::Offsets(Vec2* out) const {
  out[0] = {1, 1};
  return 1;
}

int Outline::Offsets(Vec2* out) const {
  // The four sides and the four corners, the corners pulled in to keep the edge round.
  const float d = 0.7071f;
  const Vec2 all[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
  for (int i = 0; i < 8; ++i) out[i] = all[i];
  return 8;
}

void Shadow::ModifyCommands(UiDrawList& list, size_t first, const UiDrawContext& ctx) const {
  if (first >= list.size() || effectColor.a <= 0) return;
  Vec2 offsets[8];
  const int n = Offsets(offsets);
  const size_t count = list.size() - first;
  list.DuplicateBefore(first, n);
  // Canvas y goes up, the screen's down.
  const float dx = effectDistance.x * ctx.horizontalScale();
  const float dy = -effectDistance.y * ctx.verticalScale();
  for (int k = 0; k < n; ++k) {
    for (size_t i = 0; i < count; ++i) {
      UiDrawCommand& c = list[first + static_cast<size_t>(k) * count + i];
      c.rect.x += offsets[k].x * dx;
      c.rect.y += offsets[k].y * dy;
      const float alpha = useGraphicAlpha ? c.color.a : ctx.alpha;
      c.color = Color(effectColor.r, effectColor.g, effectColor.b, effectColor.a * alpha);
      c.effect = true;
      c.caret = -1;
    }
  }
}

}  // namespace engine
