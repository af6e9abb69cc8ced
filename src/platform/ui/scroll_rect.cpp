/*
 * Moves the content sideways under drags, the wheel, page calls and reveal requests, and keeps the
 * dots and arrows in step. Input handlers only set the position, velocity or target page;
 * LateUpdate then advances one mode per frame, with a drag taking precedence over a glide and a
 * glide over coasting. Positions go through SetX, which holds them between the last page and 0. A
 * drag has to pass its threshold before it moves anything, and its release either picks a page to
 * glide to or leaves the velocity to coast on.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {
// Screen pixels per canvas unit. The lower bound keeps the division in OnDrag finite.
float ScaleOf(const UIBehaviour& b) {
  UiSystem* ui = UiSystem::Find();
  RectTransform* rt = b.rectTransform();
  return ui && rt ? std::max(1e-3f, ui->ScaleOf(*rt)) : 1.0f;
}
}  // namespace

// Stays above zero, as page and pages divide by it.
float ScrollRect::Width() const {
  if (pageWidth > 0) return pageWidth;
  RectTransform* rt = rectTransform();
  return rt ? std::max(1.0f, rt->rect().width) : 1.0f;
}

int ScrollRect::pages() const {
  if (pageCount > 0) return pageCount;
  RectTransform* c = content.get();
  if (!c) return 1;
  // A content a hair wider than whole pages (rounding) has no extra page.
  return std::max(1, static_cast<int>(std::ceil(c->rect().width / Width() - 0.01f)));
}

float ScrollRect::MinX() const {
  return -static_cast<float>(pages() - 1) * Width();
}

float ScrollRect::X() const {
  RectTransform* c = content.get();
  return c ? c->anchoredPosition.x : 0.0f;
}

void ScrollRect::SetX(float x) {
  // pages() is at least 1, so MinX() is not above 0 and the clamp range is valid. Three pages of
  // 400 allow -800 to 0.
  if (RectTransform* c = content.get()) c->anchoredPosition.x = std::clamp(x, MinX(), 0.0f);
}

float ScrollRect::page() const {
  // Fractional between pages: x -600 with pages of 400 gives 1.5.
  return -X() / Width();
}

int ScrollRect::currentPage() const {
  return std::clamp(static_cast<int>(std::lround(page())), 0, pages() - 1);
}

void ScrollRect::ScrollToPage(int index) {
  target_ = std::clamp(index, 0, pages() - 1);
  gliding_ = true;
  // Drops leftover drag speed so that it cannot start a coast once the glide ends.
  velocity_ = 0;
  ShowPage();
}

void ScrollRect::NextPage() {
  // Counts from the target, not the visible page, so quick repeated presses during a glide add up.
  ScrollToPage(target_ + 1);
}

void ScrollRect::PreviousPage() {
  ScrollToPage(target_ - 1);
}

void ScrollRect::StopMovement() {
  gliding_ = false;
  velocity_ = 0;
  target_ = currentPage();
  ShowPage();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  // One pointer owns the drag; a second finger is ignored until the first lets go.
  if (e.fromHotkey || dragging_) return;
  dragging_ = true;
  scrolling_ = false;
  dragPointer_ = e.pointerId;
  dragStartX_ = X();
  // Catching the content in mid-glide counts flicks from the page it was heading for.
  dragStartPage_ = target_;
  velocity_ = 0;
  gliding_ = false;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging_ || e.pointerId != dragPointer_) return;
  float moved = e.position.x - e.pressPosition.x;
  if (!scrolling_) {
    if (std::fabs(moved) < dragThreshold) return;
    scrolling_ = true;
    // From here on the press is a swipe: the button under it must not click.
    if (UiSystem* ui = UiSystem::Find()) ui->events().CancelClick(e.pointerId);
  }
  float scale = ScaleOf(*this);
  // Takes the threshold off so the content starts without a jump: 20 pixels moved with a threshold
  // of 12 travel 8, or 4 canvas units at scale 2.
  float travel = moved - std::copysign(dragThreshold, moved);
  float before = X();
  SetX(dragStartX_ + travel / scale);
  float dt = std::max(1e-3f, Time::unscaledDeltaTime());
  // Averages the old speed with the newest one to smooth uneven events. X() is read after
  // clamping, so pushing against an end adds no speed.
  velocity_ = 0.5f * velocity_ + 0.5f * (X() - before) / dt;
  movedThisFrame_ = true;
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
  if (!dragging_ || e.pointerId != dragPointer_) return;
  dragging_ = false;
  if (!scrolling_) return;
  scrolling_ = false;
  if (!snapToPages) return;  // coasts on its velocity
  int nearest = currentPage();
  int to = nearest;
  // Content moving left shows the next page.
  if (velocity_ < -flickSpeed) to = std::max(nearest, dragStartPage_ + 1);
  // A flick moves at most one page past the starting page unless the drag itself went further.
  // Starting on page 2 and released near it, a speed of -800 goes to max(2, 3) = 3 and +800 to
  // min(2, 1) = 1.
  if (velocity_ > flickSpeed) to = std::min(nearest, dragStartPage_ - 1);
  ScrollToPage(to);
}

void ScrollRect::OnScroll(const PointerEventData& e) {
  // Vertical turn wins over sideways turn. Its sign is flipped, so wheel up (y 1) gives -1 and
  // goes towards the first page.
  float d = e.scrollDelta.y != 0 ? -e.scrollDelta.y : e.scrollDelta.x;
  if (d == 0) return;
  if (snapToPages) {
    ScrollToPage(target_ + (d > 0 ? 1 : -1));
    return;
  }
  SetX(X() - d * Width() * 0.1f);
  velocity_ = 0;
}

void ScrollRect::OnRevealChild(RectTransform& child) {
  RectTransform* c = content.get();
  if (!c || !IsWithin(*child.gameObject(), *c->gameObject())) return;
  // Both positions are in canvas space and scroll together, so the offset does not depend on the
  // current scroll. A centre 1000 from the left edge with pages of 800 is on page 1.
  float offset = child.CanvasBounds().center().x - c->CanvasBounds().x;
  int p = static_cast<int>(std::floor(offset / Width()));
  if (p != target_ || !gliding_) ScrollToPage(p);
}

void ScrollRect::OnEnable() {
  UIBehaviour::OnEnable();
  dragging_ = scrolling_ = gliding_ = false;
  velocity_ = 0;
  target_ = currentPage();
  // No page matches -1, so ShowPage refreshes the dots and arrows even if the page is unchanged.
  shownPage_ = -1;
  ShowPage();
}

void ScrollRect::LateUpdate() {
  float dt = Time::unscaledDeltaTime();
  if (dragging_) {
    // A finger that holds still has no speed left to flick with.
    if (!movedThisFrame_) velocity_ *= 0.5f;
    movedThisFrame_ = false;
  } else if (gliding_) {
    float to = -static_cast<float>(target_) * Width();
    // Closes a share of the gap that depends on the frame time, about 18% at 1/60 s, so the glide
    // takes as long at any frame rate.
    float x = X() + (to - X()) * (1 - std::exp(-12 * dt));
    // The easing alone would only creep closer, so the last half unit is snapped.
    if (std::fabs(to - x) < 0.5f) {
      x = to;
      gliding_ = false;
    }
    SetX(x);
  } else if (inertia && velocity_ != 0) {
    SetX(X() + velocity_ * dt);
    // At the default rate a speed of 600 falls to 81 after one second.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 1 || X() <= MinX() || X() >= 0) velocity_ = 0;
  }
  // At rest the target follows the content, so the next page step starts from what is shown.
  if (!gliding_ && !dragging_ && snapToPages) target_ = currentPage();
  ShowPage();
}

void ScrollRect::ShowPage() {
  // During a glide the destination is marked at once, not the pages passed on the way.
  int p = gliding_ ? target_ : currentPage();
  if (p == shownPage_) return;
  shownPage_ = p;
  if (GameObject* dots = pageDots.get()) {
    int i = 0;
    for (Transform* t : dots->transform()->children()) {
      for (auto& comp : t->gameObject()->components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()))
          g->color = i == p ? dotOnColor : dotOffColor;
      ++i;
    }
  }
  if (GameObject* prev = previousArrow.get()) prev->SetActive(p > 0);
  if (GameObject* next = nextArrow.get()) next->SetActive(p < pages() - 1);
}

}  // namespace engine
