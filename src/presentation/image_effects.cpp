/*
 * Animates pictures and picks car materials through small independent components. Each works on
 * one image, sprite or mesh, changing it per frame or, for the car material, on enabling.
 */
#include "presentation/image_effects.h"

#include <algorithm>
#include <stdexcept>

#include "core/require.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/ui/image.h"

namespace game {

void UIImageAnimation::Start() {
  imgComponent = GetComponent<engine::Image>();
  curImg = 0;
}

void UIImageAnimation::Update() {
  // The countdown starts at zero, so the first update already changes the picture, to index 1 when
  // there are several. Three sprites then run 1, 2, 0. A long frame still advances by one sprite
  // only, because the countdown restarts from the full delay.
  curtime -= engine::Time::deltaTime();
  if (curtime > 0) return;
  if (img.empty()) throw std::runtime_error("UIImageAnimation.img has no sprite");
  engine::Image& image = Require(imgComponent.get(), "UIImageAnimation.imgComponent");
  ++curImg;
  if (curImg >= static_cast<int>(img.size())) curImg = 0;
  image.sprite = img[static_cast<size_t>(curImg)];
  image.SetNativeSize();
  curtime = delay;
}

void FillSpriteInTime::Start() {
  img = GetComponent<engine::Image>();
}

void FillSpriteInTime::Update() {
  engine::Image* image = img.get();
  if (!image || image->fillAmount >= 1) return;
  // The step ignores frame time: at 0.1 an empty image fills in about ten updates at any frame
  // rate.
  image->fillAmount = std::clamp(image->fillAmount + fillSpeed, 0.0f, 1.0f);
}

void FadeColor::Update() {
  auto* sprite = GetComponent<engine::SpriteRenderer>();
  if (!sprite) return;
  // A share of the remaining difference, so the fade slows as it nears newCol, and a larger
  // fadeTime fades faster. The clamp stops a long frame from overshooting.
  const float k = engine::Clamp01(fadeTime * engine::Time::deltaTime());
  const engine::Color c = sprite->color;
  sprite->color = {c.r + (newCol.r - c.r) * k, c.g + (newCol.g - c.g) * k,
                   c.b + (newCol.b - c.b) * k, c.a + (newCol.a - c.a) * k};
}

void RandomCarColor::OnEnable() {
  Apply_RandomMat();
}

void RandomCarColor::Apply_RandomMat() {
  // Comes first because an empty list would make the upper bound below -1.
  if (BodyMat.empty()) throw std::runtime_error("RandomCarColor.BodyMat has no material");
  engine::MeshRenderer& body = Require(CarBody.get(), "RandomCarColor.CarBody");
  // The upper bound is exclusive: the last material is never drawn, and one material is
  // always itself.
  int k = engine::Random::Current().Range(0, static_cast<int>(BodyMat.size()) - 1);
  body.material = BodyMat[static_cast<size_t>(k)];
}

void RandomCarColor::Apply_RandomColor() {}

}  // namespace game
