/*
 * Turns a label into one text draw command, with its sizes converted from canvas units to pixels.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Text::Draw(UiDrawContext& ctx) {
  DrawText(ctx, text, caret);
}

UiDrawCommand& Text::DrawText(UiDrawContext& ctx, std::string_view shown, int caret) {
  UiDrawCommand& cmd = ctx.Add(UiDrawKind::Text, ctx.layout.rect, drawColor(), this);
  float s = ctx.verticalScale();
  // Rounds to whole pixels, at least 1: size 14 at scale 1.5 gives 21, size 1 at 0.3 gives 1.
  auto px = [s](int size) { return std::max(1, static_cast<int>(std::lround(size * s))); };
  cmd.text = shown;
  cmd.fontSize = px(fontSize);
  cmd.alignment = alignment;
  cmd.bestFit = bestFit;
  cmd.minSize = px(minSize);
  cmd.maxSize = px(maxSize);
  cmd.richText = richText;
  cmd.lineSpacing = lineSpacing;
  cmd.caret = caret;
  return cmd;
}

}  // namespace engine
