#pragma once
// What the UI draws in a frame, as plain values: the UI system fills it by walking the canvases
// in draw order, the overlay renderer turns it into geometry. Rectangles are screen pixels (origin
// top-left, y down) before `rotation`, which turns the rectangle counter-clockwise (as seen on
// screen) about its centre. Pointers and views refer to the widgets and assets and stay valid
// until the objects change, i.e. for the frame the list was built in.
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_types.h"

namespace engine {

class Sprite;
class Texture2D;
class Component;

enum class UiDrawKind { Quad, Text };

struct UiDrawCommand {
  UiDrawKind kind = UiDrawKind::Quad;
  /// Screen pixels, before rotation.
  UiRect rect;
  /// Degrees counter-clockwise on screen about the rectangle's centre.
  float rotation = 0;
  /// Final colour: the widget's colour, its tint and the canvas groups' alpha.
  Color color = Color::White();
  /// When set, nothing outside `clip` (screen pixels) is drawn.
  bool clipped = false;
  UiRect clip;
  /// The widget that made the command (tests and dumps find widgets by it).
  const Component* source = nullptr;

  // Quads. Neither sprite nor texture: a solid colour.
  const Sprite* sprite = nullptr;
  const Texture2D* texture = nullptr;
  /// Texture area, 0..1 with v up (v = 0 is the image's bottom).
  UiRect uv{0, 0, 1, 1};
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  /// Sliced: the border in screen pixels and in texture units (0..1); off when empty.
  SliceBorder slicePixels;
  SliceBorder sliceUv;

  // Text. Sizes are screen pixels (the canvas scale is applied).
  std::string_view text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  bool richText = true;
  float lineSpacing = 1;
  /// Byte offset of the input caret in `text`, or -1 for none.
  int caret = -1;
  /// A Shadow's or Outline's copy: drawn in `color` alone (text ignores its colour tags).
  bool effect = false;
};

class UiDrawList {
 public:
  /// Forgets the commands, keeping capacity.
  void Clear() { commands_.clear(); }
  UiDrawCommand& Add() { return commands_.emplace_back(); }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }
  UiDrawCommand& operator[](size_t i) { return commands_[i]; }
  size_t size() const { return commands_.size(); }
  /// Puts `times` copies of the commands from `first` to the end in front of them, in order
  /// (keeping capacity, so a steady frame does not allocate).
  void DuplicateBefore(size_t first, int times) {
    const size_t count = commands_.size() - first, n = static_cast<size_t>(times);
    commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(first), count * n,
                     UiDrawCommand{});
    for (size_t k = 0; k < n; ++k)
      for (size_t i = 0; i < count; ++i)
        commands_[first + k * count + i] = commands_[first + n * count + i];
  }

 private:
  std::vector<UiDrawCommand> commands_;
};

}  // namespace engine
