#include "platform/render/overlay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::render {
namespace {

float Area(const std::vector<OverlayVertex>& v, const std::vector<uint32_t>& idx) {
  float a = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const OverlayVertex &p = v[idx[i]], &q = v[idx[i + 1]], &r = v[idx[i + 2]];
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

QuadCommand Quad(FillMethod fill, float amount, int origin = 0, bool clockwise = true) {
  QuadCommand q;
  q.rect = {100, 50, 200, 100};
  q.fill = fill;
  q.fillAmount = amount;
  q.fillOrigin = origin;
  q.fillClockwise = clockwise;
  return q;
}

TEST(FilledQuad, LinearFillsShrinkFromTheirOriginWithMatchingUvs) {
  struct Case {
    FillMethod fill;
    int origin;
    float xMin, xMax, yMin, yMax;  // covered screen box for amount 0.25
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 100, 150, 50, 150},
      {FillMethod::Horizontal, 1, 250, 300, 50, 150},
      {FillMethod::Vertical, 0, 100, 300, 125, 150},  // from the bottom (screen y grows down)
      {FillMethod::Vertical, 1, 100, 300, 50, 75},
  };
  for (const Case& c : cases) {
    std::vector<OverlayVertex> v;
    std::vector<uint32_t> i;
    AppendFilledQuad(Quad(c.fill, 0.25f, c.origin), v, i);
    ASSERT_EQ(v.size(), 4u);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const OverlayVertex& p : v) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
      y1 = std::max(y1, p.y);
      // uv follows position: u across, v up from the rectangle's bottom.
      EXPECT_NEAR(p.u, (p.x - 100) / 200, 1e-5f);
      EXPECT_NEAR(p.v, (150 - p.y) / 100, 1e-5f);
    }
    EXPECT_FLOAT_EQ(x0, c.xMin);
    EXPECT_FLOAT_EQ(x1, c.xMax);
    EXPECT_FLOAT_EQ(y0, c.yMin);
    EXPECT_FLOAT_EQ(y1, c.yMax);
  }
}

TEST(FilledQuad, RadialCoversItsShareOfTheRectangle) {
  // At multiples of 1/8 the swept region's area is exactly that share of the rectangle.
  for (int origin = 0; origin < 4; ++origin) {
    for (bool cw : {true, false}) {
      for (int eighths = 1; eighths <= 8; ++eighths) {
        std::vector<OverlayVertex> v;
        std::vector<uint32_t> i;
        AppendFilledQuad(Quad(FillMethod::Radial360, eighths / 8.0f, origin, cw), v, i);
        EXPECT_NEAR(Area(v, i), 200 * 100 * eighths / 8.0f, 1.0f)
            << "origin " << origin << " cw " << cw << " eighths " << eighths;
      }
    }
  }
  std::vector<OverlayVertex> v;
  std::vector<uint32_t> i;
  AppendFilledQuad(Quad(FillMethod::Radial360, 0.0f), v, i);
  EXPECT_TRUE(i.empty());
}

TEST(FilledQuad, RadialFromBottomClockwiseSweepsThroughTheLeftFirst) {
  // A quarter from the bottom, clockwise on screen, covers the bottom-left quadrant.
  std::vector<OverlayVertex> v;
  std::vector<uint32_t> i;
  AppendFilledQuad(Quad(FillMethod::Radial360, 0.25f, 0, true), v, i);
  for (const OverlayVertex& p : v) {
    EXPECT_LE(p.x, 200.0f + 1e-3f);
    EXPECT_GE(p.y, 100.0f - 1e-3f);
  }
  // Counter-clockwise goes right instead.
  v.clear(), i.clear();
  AppendFilledQuad(Quad(FillMethod::Radial360, 0.25f, 0, false), v, i);
  for (const OverlayVertex& p : v) EXPECT_GE(p.x, 200.0f - 1e-3f);
}

TEST(FilledQuad, NineSliceKeepsCornersAndStretchesTheMiddle) {
  QuadCommand q;
  q.rect = {0, 0, 200, 100};
  q.texture = TextureId{1, 1};
  q.slicePixels = {10, 20, 5, 15};
  q.sliceUv = {0.1f, 0.2f, 0.05f, 0.15f};
  std::vector<OverlayVertex> v;
  std::vector<uint32_t> i;
  AppendFilledQuad(q, v, i);
  ASSERT_EQ(v.size(), 16u);
  EXPECT_EQ(i.size(), 9u * 6u);
  EXPECT_NEAR(Area(v, i), 200 * 100, 0.01f);
  // Inner grid lines sit at the border widths, with the matching texture coordinates.
  EXPECT_FLOAT_EQ(v[1].x, 10);
  EXPECT_FLOAT_EQ(v[1].u, 0.1f);
  EXPECT_FLOAT_EQ(v[2].x, 180);
  EXPECT_FLOAT_EQ(v[2].u, 0.8f);
  EXPECT_FLOAT_EQ(v[4].y, 5);
  EXPECT_FLOAT_EQ(v[4].v, 0.95f);
  EXPECT_FLOAT_EQ(v[8].y, 85);
  EXPECT_FLOAT_EQ(v[8].v, 0.15f);

  // Squeezed narrower than its borders: corners shrink in proportion, nothing folds over.
  q.rect = {0, 0, 15, 100};
  v.clear(), i.clear();
  AppendFilledQuad(q, v, i);
  EXPECT_FLOAT_EQ(v[1].x, 5);
  EXPECT_FLOAT_EQ(v[2].x, 5);
  EXPECT_NEAR(Area(v, i), 15 * 100, 0.01f);
}

TEST(OverlayList, BatchesFollowSubmissionOrderAndSplitOnlyWhenTheyMust) {
  std::string error;
  auto font = Font::LoadFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", error);
  ASSERT_TRUE(font) << error;
  OverlayList list;
  QuadCommand solid;
  solid.rect = {0, 0, 10, 10};
  QuadCommand imageA = solid, imageB = solid;
  imageA.texture = TextureId{3, 1};
  imageB.texture = TextureId{4, 1};
  TextStyle style;
  list.AddQuad(solid);
  list.AddQuad(imageA);
  list.AddQuad(solid);                                         // solid quads join any batch
  list.AddQuad(imageB);                                        // a second image needs a new call
  list.AddText({0, 0, 100, 20}, *font, nullptr, "ok", style);  // text joins the image batch
  list.AddText({0, 0, 100, 20}, *font, nullptr, "big", [] {
    TextStyle big;
    big.fontSize = 30;
    return big;
  }());  // another size is another atlas
  list.SetClip({0, 0, 5, 5});
  list.AddQuad(solid);
  list.ClearClip();
  list.AddQuad(solid);
  const auto& b = list.Batches();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0].texture, (TextureId{3, 1}));
  EXPECT_EQ(b[0].indexCount, 18u);
  EXPECT_EQ(b[1].texture, (TextureId{4, 1}));
  ASSERT_TRUE(b[1].atlas);
  EXPECT_EQ(b[1].atlas->pixelSize, 14);
  EXPECT_EQ(b[2].atlas->pixelSize, 30);
  EXPECT_TRUE(b[3].clipped);
  EXPECT_FALSE(b[4].clipped);
  uint32_t next = 0;
  for (const OverlayBatch& x : b) {
    EXPECT_EQ(x.firstIndex, next);
    next += x.indexCount;
  }
  EXPECT_EQ(next, list.Indices().size());
  // Each triangle says how to colour it.
  EXPECT_EQ(list.Vertices()[0].mode, kOverlaySolid);
  EXPECT_EQ(list.Vertices()[4].mode, kOverlayImage);
  EXPECT_EQ(list.Vertices()[16].mode, kOverlayText);

  list.Clear();
  EXPECT_TRUE(list.Batches().empty() && list.Vertices().empty());
}

TEST(OverlayList, RotationTurnsCounterClockwiseOnScreen) {
  Affine2 t = Affine2::Rotation(90, {0, 0});
  Vec2 p = t.Apply({10, 0});  // a point to the right turns to point up (negative y)
  EXPECT_NEAR(p.x, 0, 1e-4f);
  EXPECT_NEAR(p.y, -10, 1e-4f);
  Affine2 around = Affine2::Rotation(180, {5, 5});
  Vec2 q = around.Apply({10, 5});
  EXPECT_NEAR(q.x, 0, 1e-4f);
  EXPECT_NEAR(q.y, 5, 1e-4f);
}

TEST(OverlayList, TextUsesTheAtlasOfItsLaidOutSize) {
  std::string error;
  auto font = Font::LoadFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", error);
  ASSERT_TRUE(font) << error;
  OverlayList list;
  TextStyle s;
  s.fontSize = 30;
  s.color = Color(1, 0, 0, 1);
  list.AddText({10, 10, 300, 50}, *font, nullptr, "Play <color=#0000FF>now</color>", s);
  ASSERT_EQ(list.Batches().size(), 1u);
  const OverlayBatch& b = list.Batches()[0];
  ASSERT_TRUE(b.atlas);
  EXPECT_EQ(b.atlas->pixelSize, 30);
  EXPECT_EQ(b.indexCount, 7u * 6u);
  // First glyph red, last blue, all inside the rectangle's band.
  EXPECT_EQ(list.Vertices().front().r, 1.0f);
  EXPECT_EQ(list.Vertices().back().b, 1.0f);
  for (const OverlayVertex& v : list.Vertices()) {
    EXPECT_GE(v.x, 10.0f);
    EXPECT_GE(v.y, 10.0f);
    EXPECT_LE(v.y, 60.0f);
  }
}

TEST(OverlayList, FullyTransparentQuadsAndTextAddNothingToDraw) {
  // The HUD has invisible touch areas the size of the screen: blended, they would change no
  // pixel, but a software rasteriser would still blend every one of them.
  std::string error;
  auto font = Font::LoadFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", error);
  ASSERT_TRUE(font) << error;
  OverlayList list;
  QuadCommand touchArea;
  touchArea.rect = {0, 0, 1280, 720};
  touchArea.color = Color(1, 1, 1, 0);
  touchArea.texture = TextureId{3, 1};
  list.AddQuad(touchArea);
  TextStyle hidden;
  hidden.color = Color(1, 1, 1, 0);
  list.AddText({0, 0, 100, 20}, *font, nullptr, "gone", hidden);
  EXPECT_TRUE(list.Batches().empty());
  EXPECT_TRUE(list.Vertices().empty());

  // Faint is not invisible; and the image the invisible quad named does not hold up the next.
  QuadCommand faint = touchArea;
  faint.color.a = 0.02f;
  faint.texture = TextureId{4, 1};
  list.AddQuad(faint);
  TextStyle mixed;
  list.AddText({0, 0, 100, 20}, *font, nullptr, "a<color=#FFFFFF00>b</color>c", mixed);
  ASSERT_EQ(list.Batches().size(), 1u);
  EXPECT_EQ(list.Batches()[0].texture, (TextureId{4, 1}));
  EXPECT_EQ(list.Batches()[0].indexCount, 6u + 2u * 6u);
}

}  // namespace
}  // namespace engine::render
