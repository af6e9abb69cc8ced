/*
 * Works out the panel's scale from its own rect and its parent's, when enabled and again on each
 * update, so a resized window is followed without any notification.
 */
#include "menus/dialog_fit.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace game {

void DialogFit::OnEnable() {
  Fit();
}

void DialogFit::Update() {
  Fit();
}

void DialogFit::Fit() {
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  auto* parent = rt ? dynamic_cast<engine::RectTransform*>(rt->parent()) : nullptr;
  if (!parent) return;
  const engine::UiRect own = rt->rect(), room = parent->rect();
  // An empty rect would divide by zero below; the last scale stays instead.
  if (own.width <= 0 || own.height <= 0) return;
  // The tighter axis decides: a 1000 x 600 panel in an 800 x 600 parent with margin 16 gets min(1,
  // 0.768, 0.947) = 0.768.
  scale_ = std::min(
      {1.0f, (room.width - 2 * margin) / own.width, (room.height - 2 * margin) / own.height});
  scale_ = std::max(scale_, 0.1f);  // a window shrunk to nothing must not flip or zero it
  rt->localScale = {scale_, scale_, 1};
}

}  // namespace game
