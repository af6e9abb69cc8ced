// The scroll view's pages (drag, flick, wheel, arrows, dots, focus) and the drag-to-axis area.
#include <gtest/gtest.h>

#include "platform/ui/axis_drag.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Page p is in view when the content's x is -600 * p, so the tests read positions of 0, -600 and
// -1200 as pages 0, 1 and 2.
class ScrollTest : public UiTest {
 protected:
  /// A 600-unit viewport over three pages of content, a button in the middle of each page,
  /// three dots and two arrows.
  void SetUp() override {
    UiTest::SetUp();
    viewport = Rect("Viewport", {0, 0}, {600, 300});
    viewport->AddComponent<Image>()->color = Color{0, 0, 0, 0};
    viewport->AddComponent<RectMask>();
    content = Rect("Content", {0, 0}, {1800, 300}, viewport);
    // Anchors and pivot on the left edge make the content's x the distance from the viewport's
    // left edge. With the default centre anchor, 0 would not mean the first page.
    RT(content)->anchorMin = RT(content)->anchorMax = {0, 0.5f};
    RT(content)->pivot = {0, 0.5f};
    for (int p = 0; p < 3; ++p) {
      auto* b = MakeButton("Page" + std::to_string(p), {300.0f + 600 * p, 0}, {200, 120}, content);
      // MakeButton anchors at the parent's centre. Moving the anchor to the left edge makes the x
      // values 300, 900 and 1500 count from there, the middle of each 600-unit page.
      RT(b->go)->anchorMin = RT(b->go)->anchorMax = {0, 0.5f};
    }
    dots = Rect("Dots", {0, -250}, {100, 20});
    for (int p = 0; p < 3; ++p)
      Rect("Dot" + std::to_string(p), {-30.0f + 30 * p, 0}, {20, 20}, dots)->AddComponent<Image>();
    prev = Rect("Prev", {-400, -250}, {80, 80});
    next = Rect("Next", {400, -250}, {80, 80});
    scroll = viewport->AddComponent<ScrollRect>();
    scroll->content = RT(content);
    scroll->pageDots = dots;
    scroll->previousArrow = prev;
    scroll->nextArrow = next;
    scroll->set_enabled(false);  // fields set: start afresh
    scroll->set_enabled(true);
  }
  float X() { return RT(content)->anchoredPosition.x; }
  // 90 frames at 1/60 s is 1.5 seconds, time for a page movement to come to rest.
  void Settle() { Frames(90); }
  /// A drag by `dx` screen pixels over `frames` frames, then the release.
  void Swipe(Vec2 from, float dx, int frames) {
    ui->events().PointerDown(0, from);
    for (int i = 1; i <= frames; ++i) {
      // Moves in equal steps with a frame after each, so `frames` sets the speed: -400 over 40
      // frames is 10 pixels a frame, -120 over 3 frames is 40.
      ui->events().PointerMove(0, {from.x + dx * i / frames, from.y});
      Frames(1);
    }
    ui->events().PointerUp(0, {from.x + dx, from.y});
  }
  Color DotColor(int p) {
    // Relies on the dots having been parented in page order.
    return dots->transform()->children()[p]->gameObject()->GetComponent<Image>()->color;
  }

  GameObject *viewport = nullptr, *content = nullptr, *dots = nullptr, *prev = nullptr,
             *next = nullptr;
  ScrollRect* scroll = nullptr;
};

// Each swipe starts from where the last one settled, so the order matters. The flick covers a
// fifth of a page, which by distance alone would fall back to page 1; its speed carries it on. The
// swipes begin at the viewport's centre, where the current page's button lies.
TEST_F(ScrollTest, ASlowDragSettlesOnTheNearestPageAndAFlickGoesOnePageOn) {
  EXPECT_EQ(scroll->pages(), 3);
  Vec2 middle = CenterOf(viewport);
  Swipe(middle, -200, 40);  // a third of a page, slowly: back to page 0
  Settle();
  EXPECT_FLOAT_EQ(X(), 0);
  Swipe(middle, -400, 40);  // two thirds slowly: page 1
  Settle();
  EXPECT_FLOAT_EQ(X(), -600);
  EXPECT_EQ(scroll->currentPage(), 1);
  Swipe(middle, -120, 3);  // a short quick flick: on to page 2
  Settle();
  EXPECT_FLOAT_EQ(X(), -1200);
  Swipe(middle, -500, 10);  // past the last page it stays on the last
  Settle();
  EXPECT_FLOAT_EQ(X(), -1200);
  EXPECT_EQ(buttons[0]->clicks + buttons[1]->clicks + buttons[2]->clicks, 0)
      << "a swipe that starts on a button clicks nothing";
}

// Four pixels of movement must not be taken for a drag, which would cost the button its click.
TEST_F(ScrollTest, ATapOnAPageButtonStillClicks) {
  ui->events().PointerDown(0, CenterOf(buttons[0]->go));
  ui->events().PointerMove(0, CenterOf(buttons[0]->go) + Vec2{4, 0});  // a finger's wobble
  ui->events().PointerUp(0, CenterOf(buttons[0]->go) + Vec2{4, 0});
  EXPECT_EQ(buttons[0]->clicks, 1);
  Settle();
  EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(ScrollTest, WheelArrowsDotsAndTheHiddenPagesPointers) {
  // One frame lets the scroll view bring its arrows and dots up to date before they are read.
  Frames(1);
  EXPECT_FALSE(prev->activeSelf()) << "no way back from the first page";
  EXPECT_TRUE(next->activeSelf());
  EXPECT_FLOAT_EQ(DotColor(0).a, scroll->dotOnColor.a);
  EXPECT_FLOAT_EQ(DotColor(1).a, scroll->dotOffColor.a);
  // The button's centre is 900 units from the viewport's left edge and the viewport is 600 wide,
  // so the mask must stop the raycast as well as the drawing.
  EXPECT_EQ(ui->Raycast(CenterOf(buttons[1]->go)), nullptr) << "the next page is hidden";

  ui->events().Scroll(CenterOf(viewport), {0, -1});  // the wheel towards the player
  Settle();
  EXPECT_FLOAT_EQ(X(), -600);
  EXPECT_FLOAT_EQ(DotColor(1).a, scroll->dotOnColor.a);
  EXPECT_EQ(ui->Raycast(CenterOf(buttons[1]->go)), buttons[1]->go);
  scroll->NextPage();
  Settle();
  EXPECT_FLOAT_EQ(X(), -1200);
  EXPECT_TRUE(prev->activeSelf());
  EXPECT_FALSE(next->activeSelf()) << "no way on from the last page";
  // Two steps back with no frame between them: the second counts from the page already being
  // headed for, so page 2 ends at page 0 rather than page 1.
  ui->events().Scroll(CenterOf(viewport), {0, 1});
  scroll->PreviousPage();
  Settle();
  EXPECT_FLOAT_EQ(X(), 0);
  ui->events().Scroll(Screen({10, 10}), {0, -1});  // outside the view: nothing scrolls
  Settle();
  EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(ScrollTest, FocusMovingToAHiddenPageBringsItIntoView) {
  canvasGo->AddComponent<FocusScope>();
  Frames(1);
  ASSERT_EQ(ui->focus().focused(), buttons[0]->go) << "the first page's button starts focused";
  // The key is down for a single frame, so the focus moves by one button, from page 0's to page
  // 1's.
  eng->input().SetKey(KeyCode::RightArrow, true);
  Frames(1);
  eng->input().SetKey(KeyCode::RightArrow, false);
  Settle();
  EXPECT_EQ(ui->focus().focused(), buttons[1]->go);
  EXPECT_FLOAT_EQ(X(), -600);
}

TEST_F(ScrollTest, StopMovementKeepsAPagePutByCode) {
  scroll->NextPage();
  Frames(2);
  // The move to page 1 is still under way. StopMovement has to drop that target and take the page
  // at the new position: -1200 is page 2. Otherwise settling would pull the content back to -600.
  RT(content)->anchoredPosition.x = -1200;
  scroll->StopMovement();
  Settle();
  EXPECT_FLOAT_EQ(X(), -1200);
  EXPECT_EQ(scroll->targetPage(), 2);
}

// The axis follows finger movement, not finger position. Six pixels give 0.5, so the jump to -34
// would go far past -1 without the clamp.
TEST_F(UiTest, DragAcrossTheAreaDrivesTheAxisAndLettingGoGivesItBack) {
  GameObject* area = Rect("Area", {0, 0}, {800, 400});
  area->AddComponent<Image>();
  auto* drag = area->AddComponent<AxisDrag>();
  Vec2 c = CenterOf(area);
  ui->events().PointerDown(0, c);
  EXPECT_TRUE(drag->isDragging());
  ui->events().PointerMove(0, c + Vec2{6, 0});
  EXPECT_FLOAT_EQ(eng->input().GetAxis("Horizontal"), 0.5f);
  ui->events().PointerMove(0, c + Vec2{-34, 0});
  EXPECT_FLOAT_EQ(eng->input().GetAxis("Horizontal"), -1) << "held to the axis's range";
  Frames(1);
  EXPECT_FLOAT_EQ(eng->input().GetAxis("Horizontal"), 0) << "a finger held still turns nothing";
  // D would push the axis to 1, but the drag still owns it and reports 0 for a still finger.
  eng->input().SetKey(KeyCode::D, true);
  Frames(1);
  EXPECT_FLOAT_EQ(eng->input().GetAxis("Horizontal"), 0) << "the drag holds the axis";
  ui->events().PointerUp(0, c);
  EXPECT_FALSE(drag->isDragging());
  // No frame runs after the release, so the held key must show through at once.
  EXPECT_FLOAT_EQ(eng->input().GetAxis("Horizontal"), 1) << "the keys have it back";
}

}  // namespace
