/*
 * Converts between screen pixels and canvas units and folds group settings down the hierarchy. The
 * scale comes from the scaler on the same object, and size, root layout and point conversions are
 * computed from it on each call, so a resized screen needs no update step. Enabling registers the
 * canvas with the UI system and disabling removes it. GroupState works apart from this,
 * multiplying alpha and combining the two flags from parent to child.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/ui/ui_system.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Vec2 Canvas::screenSize() const {
  if (UiSystem* ui = UiSystem::Find()) return ui->screenSize();
  return {1280, 720};
}

float Canvas::scaleFactor() const {
  if (auto* scaler = GetComponent<CanvasScaler>()) {
    UiSystem* ui = UiSystem::Find();
    // The user's scale applies only with a scaler present; a canvas without one stays at 1.
    return scaler->ScaleFor(screenSize()) * (ui ? ui->userScale() : 1.0f);
  }
  return 1;
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  Vec2 screen = screenSize();
  return s > 0 ? screen / s : screen;
}

RectLayout Canvas::RootLayout() const {
  Vec2 sz = size();
  Vec2 pivot{0.5f, 0.5f};
  if (auto* rt = dynamic_cast<const RectTransform*>(transform())) pivot = rt->pivot;
  RectLayout l;
  // The rectangle is relative to the pivot: at 1920x1080 with pivot (0.5, 0.5) it starts at (-960,
  // -540), and the translation below puts that corner at canvas (0, 0).
  l.rect = {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
  l.toCanvas = UiAffine::Translation({pivot.x * sz.x, pivot.y * sz.y});
  return l;
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
  float s = scaleFactor();
  return {p.x * s, screenSize().y - p.y * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
  float s = scaleFactor();
  if (s <= 0) return {};
  return {p.x / s, (screenSize().y - p.y) / s};
}

UiAffine Canvas::ToScreen(const RectLayout& layout) const {
  float s = scaleFactor();
  // The matrix form of CanvasToScreen: y is negated and offset by the screen height. The two must
  // stay in step.
  return UiAffine{s, 0, 0, -s, 0, screenSize().y} * layout.toCanvas;
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Find())
    ui->AddCanvas(this);
  else
    Debug::LogWarning("Canvas " + gameObject()->name +
                      ": no UI system installed, so it is neither drawn nor touched");
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  // Blending the logarithms keeps the blend symmetric: halfway between 2x wider and 2x taller
  // is 1x, not 1.25x.
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // For 3840x1080 against 1920x1080 the logarithms are 1 and 0; a match of 0.5 gives 0.5, a scale
  // of about 1.41.
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * match);
}

GroupState GroupState::Enter(const GameObject& go) const {
  GroupState s = *this;
  for (auto& c : go.components()) {
    if (!c->IsBehaviour() || c->TypeName() != CanvasGroup::kTypeName) continue;
    auto* g = static_cast<const CanvasGroup*>(c.get());
    if (!g->enabled()) continue;
    // Starting afresh also drops what earlier groups on this same object contributed.
    if (g->ignoreParentGroups) s = GroupState{};
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
  }
  return s;
}

GroupState GroupState::At(const GameObject& go) {
  // Folded from the root down, without a list: selectables ask this every frame.
  Transform* parent = go.transform()->parent();
  GroupState above = parent ? At(*parent->gameObject()) : GroupState{};
  return above.Enter(go);
}

}  // namespace engine
