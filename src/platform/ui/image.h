#pragma once
// An image draws a sprite (or a plain colour) over its rectangle; a sliced one keeps the sprite's
// border at its size (rounded button corners). Filled images show only part of
// the sprite, `fillAmount` 0..1 of it, growing horizontally, vertically or round the centre: the
// timer rings and fuel bars of the HUD. A raw image draws a whole texture (a downloaded picture).
#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_types.h"

namespace engine {

class Image : public Graphic {
  VH_COMPONENT(Image)
 public:
  std::shared_ptr<Sprite> sprite;
  /// Shrinks the drawn picture inside the rectangle so the sprite keeps its proportions.
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;

  /// Makes the rectangle the sprite's native size (the anchors close on their minimum).
  void SetNativeSize();
  /// The part of `rect` the picture covers.
  UiRect PictureRect(const UiRect& rect) const;

  void Draw(UiDrawContext& ctx) override;
};

class RawImage : public Graphic {
  VH_COMPONENT(RawImage)
 public:
  std::shared_ptr<Texture2D> texture;
  /// The texture area shown, 0..1 with v up.
  UiRect uvRect{0, 0, 1, 1};

  void SetNativeSize();
  void Draw(UiDrawContext& ctx) override;
};

}  // namespace engine
