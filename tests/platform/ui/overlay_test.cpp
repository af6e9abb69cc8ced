// The UI's draw list handed to the overlay renderer's geometry (no GL needed).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_overlay.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Starts inside out, so the first vertex added sets all four edges. Over an empty range it stays
// that way, with x0 greater than x1.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
// Takes the vertices from firstVertex up to but not including endVertex, which must not exceed the
// vertex count. The tests rely on vertices coming in drawing order to pick out one element.
Box BoundsOf(const render::OverlayList& o, size_t firstVertex, size_t endVertex) {
  Box b;
  for (size_t i = firstVertex; i < endVertex; ++i) {
    const auto& v = o.Vertices()[i];
    b.x0 = std::min(b.x0, v.x);
    b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x);
    b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

// Loads a real font, because the builder needs one and the text tests measure with it. If loading
// fails, the fatal assertion in SetUp keeps the test body from running.
class OverlayTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    std::string error;
    font = render::Font::LoadFile(std::string(VH_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf", error);
    ASSERT_TRUE(font) << error;
  }
  std::shared_ptr<render::Font> font;
};

TEST_F(OverlayTest, QuadsKeepFillTextureAndRotation) {
  GameObject* bar = Rect("bar", {0, 0}, {400, 100});
  auto* img = bar->AddComponent<Image>();
  // The sprite is put together by hand with dimensions but no pixels. The builder only asks the
  // callback below for a texture id.
  img->sprite = std::make_shared<Sprite>();
  img->sprite->texture = std::make_shared<Texture2D>();
  img->sprite->texture->width = img->sprite->texture->height = 8;
  img->sprite->rect = {0, 0, 8, 8};
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  img->fillAmount = 0.25f;
  GameObject* turned = Rect("turned", {0, 300}, {100, 100});
  turned->AddComponent<Image>();
  RT(turned)->SetLocalEulerAngles({0, 0, 45});

  UiDrawList list;
  ui->BuildDrawList(list);
  std::vector<const Texture2D*> asked;
  // The callback stands in for the renderer's texture lookup and records each request. Only the
  // bar has a sprite, so exactly one request is expected.
  UiOverlayBuilder builder(*font, nullptr, [&](const Texture2D& t) {
    asked.push_back(&t);
    return render::TextureId{7, 1};
  });
  render::OverlayList out;
  builder.Append(list, out);

  EXPECT_EQ(asked, (std::vector<const Texture2D*>{img->sprite->texture.get()}));
  ASSERT_EQ(out.Vertices().size(), 8u);
  // Each image gives four vertices, the bar's first. The bar spans 760 to 1160, and a quarter of
  // its 400 pixels ends at 860.
  Box fill = BoundsOf(out, 0, 4);
  EXPECT_NEAR(fill.x0, 760, 1e-3f);
  EXPECT_NEAR(fill.x1, 860, 1e-3f) << "a quarter of 400 pixels";
  // The diagonal of a 100 pixel square is 141.42. Its centre is 300 above the middle of the
  // canvas, which is 540 - 300 = 240 down the screen.
  Box diamond = BoundsOf(out, 4, 8);
  EXPECT_NEAR(diamond.x1 - diamond.x0, 141.42f, 0.01f) << "turned 45 degrees";
  EXPECT_NEAR((diamond.y0 + diamond.y1) / 2, 240, 1e-3f);
  EXPECT_EQ(out.Batches().front().texture, (render::TextureId{7, 1}));
}

TEST_F(OverlayTest, SlicedQuadKeepsItsCorners) {
  GameObject* panel = Rect("panel", {0, 0}, {400, 200});
  auto* img = panel->AddComponent<Image>();
  img->sprite = std::make_shared<Sprite>();
  img->sprite->texture = std::make_shared<Texture2D>();
  img->sprite->texture->width = img->sprite->texture->height = 32;
  img->sprite->rect = {0, 0, 32, 32};
  img->sprite->border = {8, 8, 8, 8};
  img->type = ImageType::Sliced;
  UiDrawList list;
  ui->BuildDrawList(list);
  UiOverlayBuilder builder(*font, nullptr, [](const Texture2D&) {
    return render::TextureId{1, 1};
  });
  render::OverlayList out;
  builder.Append(list, out);
  ASSERT_EQ(out.Vertices().size(), 16u) << "nine cells on a 4x4 grid";
  // Vertex 1 is the second column of the grid's first row. It is 8 pixels in from the left edge at
  // 760, and 8 / 32 = 0.25 across the texture.
  EXPECT_NEAR(out.Vertices()[1].x, 760 + 8, 1e-3f) << "the left border stays 8 pixels wide";
  EXPECT_NEAR(out.Vertices()[1].u, 0.25f, 1e-6f);
}

TEST_F(OverlayTest, TextLaysOutInsideItsRectangleAndTheCaretFollowsIt) {
  GameObject* fieldGo = Rect("field", {0, 0}, {600, 80});
  GameObject* labelGo = Rect("label", {0, 0}, {600, 80}, fieldGo);
  auto* label = labelGo->AddComponent<Text>();
  label->fontSize = 40;
  label->alignment = TextAnchor::MiddleLeft;
  fieldGo->AddComponent<Image>();
  auto* field = fieldGo->AddComponent<InputField>();
  field->textComponent = label;
  // The checks below need the caret in the list, so blinking must not hide it.
  field->caretBlinkRate = 0;
  // A press and release on the field gives it the focus, without which the typed text would not go
  // to it.
  ui->events().PointerDown(0, CenterOf(fieldGo));
  ui->events().PointerUp(0, CenterOf(fieldGo));
  ui->TypeText("Hill");

  UiDrawList list;
  ui->BuildDrawList(list);
  // Nothing here has a sprite, so the texture callback can be left empty.
  UiOverlayBuilder builder(*font, nullptr, {});
  render::OverlayList out;
  builder.Append(list, out);

  // The field's image, four glyphs, then the caret: all inside the 600x80 box at 660,500.
  ASSERT_EQ(out.Vertices().size(), 4u + 4 * 4 + 4);
  // Vertices 0 to 3 are the image, 4 to 19 the four glyphs and 20 to 23 the caret.
  Box glyphs = BoundsOf(out, 4, 20);
  EXPECT_GE(glyphs.x0, 660);
  EXPECT_LE(glyphs.x1, 660 + 600);
  EXPECT_GE(glyphs.y0, 500);
  EXPECT_LE(glyphs.y1, 580);
  Box caret = BoundsOf(out, 20, 24);
  // Measured with the same font and size as the label, so the caret is expected at the left edge
  // plus the width of "Hill".
  float textWidth = render::MeasureText(*font, nullptr, "Hill", 40).x;
  EXPECT_NEAR(caret.x0, 660 + textWidth, 0.5f);
  EXPECT_NEAR(caret.x1 - caret.x0, UiOverlayBuilder::CaretWidth(40), 1e-3f);
  EXPECT_NEAR((caret.y0 + caret.y1) / 2, 540, 0.5f) << "middle-aligned like the text";
}

TEST_F(OverlayTest, AnOutlineDrawsEightSolidCopiesAroundTheTextUnderIt) {
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 1;
  ui->SetScreenSize({1280, 720});  // two thirds of the reference: 3 units are 2 pixels
  GameObject* go = Rect("caption", {0, 0}, {600, 80});
  auto* text = go->AddComponent<Text>();
  text->text = "<color=yellow>Hi</color>";
  text->fontSize = 40;
  // The text's alpha fades the outline too: 0.8 * 0.5 = 0.4 in each copy.
  text->color = {1, 1, 1, 0.5f};
  auto* outline = go->AddComponent<Outline>();
  outline->effectColor = {0, 0, 0, 0.8f};
  outline->effectDistance = {3, 3};

  UiDrawList list;
  ui->BuildDrawList(list);
  ASSERT_EQ(list.size(), 9u);
  // The text itself is the last command, so it is drawn over its eight copies.
  const UiDrawCommand& original = list.commands().back();
  EXPECT_FALSE(original.effect);
  std::vector<std::pair<float, float>> offsets;
  for (size_t i = 0; i < 8; ++i) {
    const UiDrawCommand& c = list.commands()[i];
    EXPECT_TRUE(c.effect);
    EXPECT_EQ(c.color, (Color{0, 0, 0, 0.4f})) << "the effect colour, faded with the text";
    // Rounding to whole pixels removes float error, so the pairs can be compared exactly.
    offsets.emplace_back(std::round(c.rect.x - original.rect.x),
                         std::round(c.rect.y - original.rect.y));
  }
  // Looks for the four straight neighbours in any order; the diagonal copies are covered only by
  // the count and the colour.
  for (auto want : std::vector<std::pair<float, float>>{{2, 0}, {-2, 0}, {0, 2}, {0, -2}})
    EXPECT_NE(std::find(offsets.begin(), offsets.end(), want), offsets.end())
        << want.first << ", " << want.second;

  // The copies are drawn first and in their colour alone; the text keeps its own colours.
  UiOverlayBuilder builder(*font, nullptr, {});
  render::OverlayList out;
  builder.Append(list, out);
  // Nine commands of two glyphs with four vertices each. The colour tag adds no glyphs.
  ASSERT_EQ(out.Vertices().size(), 9u * 2 * 4);
  for (size_t v = 0; v < out.Vertices().size(); ++v) {
    const auto& p = out.Vertices()[v];
    // The first 64 vertices belong to the copies. They must be black even though the text carries
    // a yellow tag, which is to affect the original alone.
    if (v < 8 * 2 * 4)
      EXPECT_TRUE(p.r == 0 && p.g == 0 && p.b == 0) << "copy vertex " << v;
    else
      EXPECT_TRUE(p.r > 0.9f && p.g > 0.9f && p.b < 0.1f) << "yellow text vertex " << v;
  }
}

TEST_F(OverlayTest, AShadowFallsBelowRightOfAnIconAndFadesWithItsGroup) {
  GameObject* go = Rect("pedal", {0, 0}, {100, 200});
  go->AddComponent<Image>()->color = {0.9f, 0.9f, 0.9f, 1};
  auto* shadow = go->AddComponent<Shadow>();
  // Effect distances have y going up, so -6 moves the shadow down, which is +6 on the screen. The
  // canvas is not scaled here, so units and pixels agree.
  shadow->effectDistance = {4, -6};
  go->AddComponent<CanvasGroup>()->alpha = 0.5f;

  UiDrawList list;
  ui->BuildDrawList(list);
  ASSERT_EQ(list.size(), 2u);
  const UiDrawCommand& copy = list.commands()[0];
  const UiDrawCommand& icon = list.commands()[1];
  EXPECT_TRUE(copy.effect);
  EXPECT_FALSE(icon.effect);
  EXPECT_FLOAT_EQ(copy.rect.x - icon.rect.x, 4);
  EXPECT_FLOAT_EQ(copy.rect.y - icon.rect.y, 6) << "down the screen";
  // The shadow's colour is left at its default. Its alpha is faded by the icon's 1 and the group's
  // 0.5, and 0.25 remains.
  EXPECT_EQ(copy.color, (Color{0, 0, 0, 0.25f}));

  shadow->set_enabled(false);
  // Emptied so that the count below is for the second build alone. With the shadow disabled only
  // the icon is left.
  list.Clear();
  ui->BuildDrawList(list);
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
