#pragma once
// Everything the UI draws goes through UiDrawable; graphics (image, raw image, text) are the
// drawables that pointers can hit. A graphic's colour is multiplied by the tint a selectable
// sets on it (its colour states) and by the alpha of the canvas groups above it.
#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

/// What a drawable needs to add commands for one object.
struct UiDrawContext {
  const RectLayout& layout;
  /// Own space to screen pixels.
  UiAffine toScreen;
  /// Product of the canvas groups' alpha above and on the object.
  float alpha = 1;
  UiDrawList& list;

  /// A command covering `local` (own space), coloured `color` with the groups' alpha applied.
  UiDrawCommand& Add(UiDrawKind kind, const UiRect& local, Color color, const Component* source);
  /// Axis-aligned screen bounds of `local`.
  UiRect ScreenBounds(const UiRect& local) const;
  /// Screen pixels per own unit, vertically (for font sizes) and horizontally.
  float verticalScale() const;
  float horizontalScale() const;
};

class UiDrawable {
 public:
  virtual ~UiDrawable() = default;
  virtual void Draw(UiDrawContext& ctx) = 0;
};

class Graphic : public UIBehaviour, public UiDrawable {
 public:
  Color color = Color::White();
  /// Pointers stop at this graphic (even when it is transparent: invisible touch areas).
  bool raycastTarget = true;

  /// The colour a selectable's state multiplies in.
  void SetTint(Color c) { tint_ = c; }
  Color tint() const { return tint_; }
  Color drawColor() const;

  UiDrawable* asDrawable() override { return this; }
  const Graphic* asGraphic() const override { return this; }

  /// True when `local` (own space of `layout`) falls on this graphic.
  virtual bool HitTest(Vec2 local, const RectLayout& layout) const;

 private:
  Color tint_ = Color::White();
};

Color operator*(Color a, Color b);

}  // namespace engine
