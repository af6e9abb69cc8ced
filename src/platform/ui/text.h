#pragma once
// A text label. The renderer lays it out with the shipped font: wrapped inside the rectangle,
// aligned, shrunk to fit under best fit, coloured in parts by <color=...>...</color> tags when
// rich text is on. Sizes are canvas units.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_types.h"

namespace engine {

class Text : public Graphic {
  VH_COMPONENT(Text)
 public:
  Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Picks the largest size in [minSize, maxSize] that fits the rectangle.
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  bool richText = true;
  float lineSpacing = 1;
  /// Byte offset of an input caret drawn in the text, -1 for none (set by an input field).
  int caret = -1;

  void Draw(UiDrawContext& ctx) override;
  /// Adds the text command; an input field passes its caret (a byte offset, -1 for none).
  UiDrawCommand& DrawText(UiDrawContext& ctx, std::string_view shown, int caret);
};

}  // namespace engine
