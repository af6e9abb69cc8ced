/*
 * Fills in draw commands for sprites and whole textures. Image adds one quad over the area
 * PictureRect leaves, attaches the sprite's texture and uv, then adds slice or fill data according
 * to its type; without a sprite the quad carries only its colour. RawImage covers its full
 * rectangle with the uvRect part of its texture.
 */
#include "platform/ui/image.h"

#include <algorithm>

namespace engine {

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || !rt) return;
  // With both anchors at one point the parent's size adds nothing, so sizeDelta alone is the size.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = sprite->nativeSize();
}

UiRect Image::PictureRect(const UiRect& rect) const {
  // The size checks also keep the two divisions below away from zero.
  if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 ||
      rect.width <= 0 || rect.height <= 0)
    return rect;
  float spriteAspect = sprite->rect.width / sprite->rect.height;
  float rectAspect = rect.width / rect.height;
  UiRect out = rect;
  // The picture shrinks towards the pivot (the own-space origin), as a rectangle resized about
  // its pivot would.
  if (spriteAspect > rectAspect) {
    // A 2:1 sprite in a 100 by 100 rectangle gets height 50. With a centred pivot rect.y is -50,
    // so pivotY is 0.5 and out.y is -50 + 50 * 0.5 = -25.
    out.height = rect.width / spriteAspect;
    float pivotY = rect.height > 0 ? -rect.y / rect.height : 0.5f;
    out.y = rect.y + (rect.height - out.height) * pivotY;
  } else {
    out.width = rect.height * spriteAspect;
    float pivotX = rect.width > 0 ? -rect.x / rect.width : 0.5f;
    out.x = rect.x + (rect.width - out.width) * pivotX;
  }
  return out;
}

void Image::Draw(UiDrawContext& ctx) {
  UiDrawCommand& cmd = ctx.Add(UiDrawKind::Quad, PictureRect(ctx.layout.rect), drawColor(), this);
  if (sprite) {
    cmd.sprite = sprite.get();
    cmd.texture = sprite->texture.get();
    cmd.uv = sprite->uv();
  }
  if (type == ImageType::Sliced && sprite && !sprite->border.empty() && sprite->texture &&
      sprite->texture->width > 0 && sprite->texture->height > 0) {
    // A border pixel of the sprite is one canvas unit.
    float sx = ctx.horizontalScale(), sy = ctx.verticalScale();
    const SliceBorder& b = sprite->border;
    // Both slice values run left, bottom, right, top: this one in screen pixels, sliceUv in
    // fractions of the whole texture. A border of 16 at scale 2 covers 32 pixels, and in a 64
    // pixel wide texture it spans 0.25.
    cmd.slicePixels = {b.left * sx, b.bottom * sy, b.right * sx, b.top * sy};
    float tw = static_cast<float>(sprite->texture->width);
    float th = static_cast<float>(sprite->texture->height);
    cmd.sliceUv = {b.left / tw, b.bottom / th, b.right / tw, b.top / th};
  }
  if (type == ImageType::Filled) {
    cmd.filled = true;
    cmd.fillMethod = fillMethod;
    cmd.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    cmd.fillOrigin = fillOrigin;
    cmd.fillClockwise = fillClockwise;
  }
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture || !rt) return;
  rt->anchorMax = rt->anchorMin;
  // A 256 pixel wide texture with a uvRect width of 0.5 gives a width of 128.
  rt->sizeDelta = {texture->width * uvRect.width, texture->height * uvRect.height};
}

void RawImage::Draw(UiDrawContext& ctx) {
  UiDrawCommand& cmd = ctx.Add(UiDrawKind::Quad, ctx.layout.rect, drawColor(), this);
  cmd.texture = texture.get();
  cmd.uv = uvRect;
}

}  // namespace engine
