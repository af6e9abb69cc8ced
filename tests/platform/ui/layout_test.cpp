/*
 * Checks where rectangles end up on a canvas, given their anchors, pivot, position and size, and
 * how that place carries through parents, screen scaling and reparenting. The tests build objects
 * through the shared fixture, set fields on the RectTransform and then read the result back, so
 * each read has to reflect the latest field values. Bounds are in canvas space with y going up
 * from the bottom-left corner, while button centres are in screen pixels with y going down. Two
 * tables of cases drive the anchor and the canvas scale tests.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Compares position and size separately, so a failure shows which of the four is off. The
// tolerance is absolute, a thousandth of a unit.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  UiRect bounds;  // canvas space, the canvas being 1920x1080
};

class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// The pivot lands at the anchor point plus anchoredPosition, and the rectangle spreads around it.
// For "centred, moved" the pivot is at 960 + 100 = 1060 across and 540 - 50 = 490 up; taking off
// half of 200x100 gives the corner 960,440.
TEST_P(RectLayoutTest, PlacesTheRectangleInTheCanvas) {
  const LayoutCase& c = GetParam();
  GameObject* go = Rect("w", c.anchoredPosition, c.sizeDelta);
  RectTransform* rt = RT(go);
  rt->anchorMin = c.anchorMin;
  rt->anchorMax = c.anchorMax;
  rt->pivot = c.pivot;
  ExpectRect(rt->CanvasBounds(), c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height);
}

// When the anchors differ, sizeDelta is added to the span between them instead of being the size
// itself. In the last case the anchors span 480 to 1440, so the width stays 960, the height is
// 1080 - 100 = 980, and the left pivot sits at 480 + 10 = 490.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"centred",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {200, 100},
                   {860, 490, 200, 100}},
        LayoutCase{"centred, moved",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, -50},
                   {200, 100},
                   {960, 440, 200, 100}},
        LayoutCase{"top-left corner, pivot top-left",
                   {0, 1},
                   {0, 1},
                   {0, 1},
                   {20, -30},
                   {300, 80},
                   {20, 970, 300, 80}},
        LayoutCase{"bottom-right, pivot bottom-right",
                   {1, 0},
                   {1, 0},
                   {1, 0},
                   {-10, 10},
                   {50, 50},
                   {1860, 10, 50, 50}},
        LayoutCase{
            "full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
        LayoutCase{"stretch with a 20 margin",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-40, -40},
                   {20, 20, 1880, 1040}},
        LayoutCase{"top bar: stretched across, 120 high",
                   {0, 1},
                   {1, 1},
                   {0.5f, 1},
                   {0, 0},
                   {0, 120},
                   {0, 960, 1920, 120}},
        LayoutCase{"stretch offset by the pivot",
                   {0.25f, 0},
                   {0.75f, 1},
                   {0, 0},
                   {10, 0},
                   {0, -100},
                   {490, 0, 960, 980}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(UiTest, ChildLaysOutInItsParentsRectangle) {
  GameObject* panel = Rect("panel", {0, 0}, {800, 600});
  GameObject* child = Rect("child", {0, 0}, {0, 0}, panel);
  RT(child)->anchorMin = {0, 0};
  RT(child)->anchorMax = {0.5f, 1};
  // The panel covers 560,240 to 1360,840. The child's anchors take its left half at full height,
  // hence 400x600 from the same corner.
  ExpectRect(RT(child)->CanvasBounds(), 560, 240, 400, 600);
  // Pivot moves with scale: a child scaled 2x about a left pivot grows to the right.
  RT(panel)->localScale = {2, 2, 1};
  // The panel grows about its own centre at 960,540, so its corner moves from 560,240 to 160,-60
  // and the child's size doubles with it.
  ExpectRect(RT(child)->CanvasBounds(), 160, -60, 800, 1200);
}

TEST_F(UiTest, RotatedParentTurnsItsChildrenAboutItsPivot) {
  GameObject* panel = Rect("panel", {0, 0}, {400, 200});
  GameObject* child = Rect("child", {100, 0}, {10, 10}, panel);
  RT(panel)->SetLocalEulerAngles({0, 0, 90});
  // The child's pivot starts 100 to the right of the panel's centre at 960,540. A quarter turn
  // counterclockwise puts it 100 above that centre instead.
  Vec2 p = RT(child)->CanvasPivot();
  EXPECT_NEAR(p.x, 960, 1e-3f);
  EXPECT_NEAR(p.y, 640, 1e-3f);
}

// A match of 0 takes the scale from the width, 1 from the height, and values between blend the
// two.
struct ScaleCase {
  Vec2 screen;
  float match;
  float scale;
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesFromTheReferenceResolution) {
  const ScaleCase& c = GetParam();
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = c.match;
  ui->SetScreenSize(c.screen);
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
  // The canvas size is in units, so multiplying by the scale must give back the screen. At
  // 1440x1080 with match 0 the scale is 0.75 and the canvas is 1920x1440 units.
  Vec2 size = canvas->size();
  EXPECT_NEAR(size.x * c.scale, c.screen.x, 1e-2f);
  EXPECT_NEAR(size.y * c.scale, c.screen.y, 1e-2f);

  // A 200x100 button anchored to the bottom-right corner, 40 units in, lands on the screen scaled
  // and still 40 units from the corner.
  GameObject* go = Rect("b", {-40, 40}, {200, 100});
  RT(go)->anchorMin = RT(go)->anchorMax = RT(go)->pivot = {1, 0};
  // The centre is the margin plus half the button away from the corner. On 1280x720 that is 1280 -
  // 140 * 2/3 = 1186.67 across and 720 - 90 * 2/3 = 660 down.
  Vec2 center = CenterOf(go);
  EXPECT_NEAR(center.x, c.screen.x - (40 + 100) * c.scale, 1e-2f);
  EXPECT_NEAR(center.y, c.screen.y - (40 + 50) * c.scale, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(ScaleCase{{1280, 720}, 0, 2.0f / 3}, ScaleCase{{1280, 720}, 1, 2.0f / 3},
                      ScaleCase{{2560, 1440}, 0, 4.0f / 3}, ScaleCase{{2560, 1440}, 1, 4.0f / 3},
                      // A 4:3 screen: width and height disagree.
                      ScaleCase{{1440, 1080}, 0, 0.75f}, ScaleCase{{1440, 1080}, 1, 1.0f},
                      // Halfway blends the logarithms: sqrt(0.75).
                      ScaleCase{{1440, 1080}, 0.5f, 0.8660254f}));

TEST_F(UiTest, SetParentKeepsOrDropsTheCanvasPlace) {
  GameObject* left = Rect("left", {-500, 0}, {400, 400});
  GameObject* right = Rect("right", {500, 100}, {200, 200});
  RT(right)->localScale = {2, 2, 1};
  GameObject* a = Rect("a", {50, 60}, {100, 40}, left);
  GameObject* b = Rect("b", {50, 60}, {100, 40}, left);
  UiRect before = RT(a)->CanvasBounds();

  RT(a)->SetParent(RT(right), true);
  ExpectRect(RT(a)->CanvasBounds(), before.x, before.y, before.width, before.height);
  // The new parent is scaled by 2, so the child needs a local scale of one half to keep its size
  // on the canvas.
  EXPECT_NEAR(RT(a)->localScale.x, 0.5f, 1e-5f);

  RT(b)->SetParent(RT(right), false);
  EXPECT_EQ(RT(b)->anchoredPosition, (Vec2{50, 60}));
  // Now 50,60 (times the parent's scale 2) from the right panel's centre at 1460,640.
  Vec2 p = RT(b)->CanvasPivot();
  EXPECT_NEAR(p.x, 1460 + 100, 1e-3f);
  EXPECT_NEAR(p.y, 640 + 120, 1e-3f);
}

TEST_F(UiTest, SetParentKeepsPlaceUnderStretchedAnchors) {
  GameObject* panel = Rect("panel", {300, 0}, {600, 300});
  GameObject* bar = Rect("bar", {0, 0}, {0, 0});
  RT(bar)->anchorMin = {0, 0};
  RT(bar)->anchorMax = {1, 0};
  RT(bar)->pivot = {0.5f, 0};
  RT(bar)->sizeDelta = {-100, 50};
  UiRect before = RT(bar)->CanvasBounds();
  RT(bar)->SetParent(RT(panel), true);
  ExpectRect(RT(bar)->CanvasBounds(), before.x, before.y, before.width, before.height);
  // The bar is 1920 - 100 = 1820 wide. Its anchors now span only the 600 of the panel, so
  // sizeDelta has to make up the other 1220.
  EXPECT_NEAR(RT(bar)->sizeDelta.x, 1820 - 600, 1e-3f);
}

TEST_F(UiTest, OffsetsAndSizeWithCurrentAnchors) {
  GameObject* go = Rect("go", {0, 0}, {0, 0});
  RectTransform* rt = RT(go);
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  // The offsets move the two corners inwards from their anchors: 1920 - 10 - 30 = 1880 wide and
  // 1080 - 20 - 40 = 1020 high. Setting the second corner must leave the first where it was.
  ExpectRect(rt->CanvasBounds(), 10, 20, 1880, 1020);
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 500);
  // The 500 is the resulting width and not a sizeDelta, which under these stretched anchors would
  // have to be 500 - 1920 = -1420.
  EXPECT_NEAR(rt->rect().width, 500, 1e-3f);
}

}  // namespace
