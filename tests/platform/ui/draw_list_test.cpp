/*
 * Builds small widget trees through the shared UI fixture, asks the UI for a draw list and checks
 * the commands in it: their order, pixel rectangles, colours, clips and text sizes. Hierarchy and
 * component settings go in, and BuildDrawList turns them into commands that point back to the
 * component they came from. The tests reuse one list across rebuilds and clear it before building
 * again. Expected positions assume a 1920 x 1080 screen, whose centre is (960, 540), except where
 * a test sets another size.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/shine_effect.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Gives one name per command in drawing order, so a widget that draws twice would show up twice
// and a widget that draws nothing is absent.
std::vector<std::string> Sources(const UiDrawList& list) {
  std::vector<std::string> out;
  for (auto& c : list.commands()) out.push_back(c.source->gameObject()->name);
  return out;
}

TEST_F(UiTest, DrawOrderFollowsCanvasesThenTheHierarchy) {
  GameObject* panel = Rect("panel", {0, 0}, {800, 600});
  panel->AddComponent<Image>();
  Rect("title", {0, 200}, {400, 80}, panel)->AddComponent<Text>()->text = "Garage";
  Rect("hidden", {0, 0}, {10, 10}, panel)->AddComponent<Image>();
  // Child 1 is "hidden", since "title" was added to the panel first. Its absence from the lists
  // below shows that inactive objects make no commands.
  panel->transform()->GetChild(1)->gameObject()->SetActive(false);
  Rect("after", {0, 0}, {10, 10})->AddComponent<Image>();
  GameObject* popupGo = eng->CreateGameObject("popup", nullptr, std::make_unique<RectTransform>());
  auto* popup = popupGo->AddComponent<Canvas>();
  Rect("dialog", {0, 0}, {300, 200}, popupGo)->AddComponent<Image>();

  UiDrawList list;
  ui->BuildDrawList(list);
  EXPECT_EQ(Sources(list), (std::vector<std::string>{"panel", "title", "after", "dialog"}));

  // A lower sortingOrder draws earlier, and so underneath. It moves the whole canvas ahead of the
  // other one, whatever the order they were created in.
  popup->sortingOrder = -1;
  list.Clear();
  ui->BuildDrawList(list);
  EXPECT_EQ(Sources(list), (std::vector<std::string>{"dialog", "panel", "title", "after"}));

  // Moving the panel behind its sibling "after" takes its child "title" along, because a parent is
  // drawn directly before its children.
  panel->transform()->SetAsLastSibling();
  list.Clear();
  ui->BuildDrawList(list);
  EXPECT_EQ(Sources(list), (std::vector<std::string>{"dialog", "after", "panel", "title"}));
}

TEST_F(UiTest, CommandsAreScreenPixelsWithColourTintAndGroupAlpha) {
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  // With 1 the scale follows height alone: 720 / 1080 = 2/3. So the 300 x 60 bar becomes 200 x 40
  // pixels, font size 30 becomes 20 and the best-fit limit 60 becomes 40.
  scaler->matchWidthOrHeight = 1;
  ui->SetScreenSize({1280, 720});  // two thirds of the reference
  GameObject* bar = Rect("fuel", {0, 0}, {300, 60});
  // Anchors and pivot share the corner, so a zero offset puts the bar's own corner on the
  // screen's. In the hierarchy y = 1 is the top, while the draw list counts y down from the top,
  // hence the expected (0, 0).
  RT(bar)->anchorMin = RT(bar)->anchorMax = RT(bar)->pivot = {0, 1};  // top-left corner
  auto* img = bar->AddComponent<Image>();
  img->color = {1, 0, 0, 1};
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  img->fillAmount = 1.5f;  // clamped
  bar->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* label = Rect("label", {0, 0}, {300, 60}, bar)->AddComponent<Text>();
  label->fontSize = 30;
  label->bestFit = true;
  label->maxSize = 60;

  UiDrawList list;
  ui->BuildDrawList(list);
  ASSERT_EQ(list.size(), 2u);
  const UiDrawCommand& q = list.commands()[0];
  EXPECT_NEAR(q.rect.x, 0, 1e-3f);
  EXPECT_NEAR(q.rect.y, 0, 1e-3f);
  EXPECT_NEAR(q.rect.width, 200, 1e-3f);
  EXPECT_NEAR(q.rect.height, 40, 1e-3f);
  EXPECT_EQ(q.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_TRUE(q.filled);
  EXPECT_EQ(q.fillAmount, 1.0f);
  const UiDrawCommand& t = list.commands()[1];
  EXPECT_EQ(t.kind, UiDrawKind::Text);
  EXPECT_EQ(t.fontSize, 20);
  EXPECT_EQ(t.maxSize, 40);
  EXPECT_EQ(t.rect, q.rect) << "centred in a parent of its own size";

  label->SetTint({0.5f, 0.5f, 0.5f, 1});
  bar->GetComponent<CanvasGroup>()->alpha = 0;  // nothing of a faded-out group is drawn
  list.Clear();
  ui->BuildDrawList(list);
  EXPECT_EQ(list.size(), 0u);
}

TEST_F(UiTest, RotationAndPreserveAspect) {
  GameObject* wheel = Rect("wheel", {100, 0}, {200, 100});
  RT(wheel)->SetLocalEulerAngles({0, 0, 30});
  auto* img = wheel->AddComponent<Image>();
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture2D>();
  sprite->texture->width = 64;
  sprite->texture->height = 64;
  // The sprite covers the left half of a 64 x 64 texture, which gives a uv width of 32 / 64 = 0.5.
  // Its shape is 1:2, so in the 200 x 100 box the height is the limit.
  sprite->rect = {0, 0, 32, 64};
  img->sprite = sprite;
  img->preserveAspect = true;
  UiDrawList list;
  ui->BuildDrawList(list);
  ASSERT_EQ(list.size(), 1u);
  const UiDrawCommand& c = list.commands()[0];
  EXPECT_NEAR(c.rotation, 30, 1e-3f);
  EXPECT_NEAR(c.rect.width, 50, 1e-3f);  // 1:2 sprite in a 200x100 box
  EXPECT_NEAR(c.rect.height, 100, 1e-3f);
  EXPECT_NEAR(c.rect.center().x, 1060, 1e-3f);
  EXPECT_NEAR(c.rect.center().y, 540, 1e-3f);
  EXPECT_EQ(c.uv, (UiRect{0, 0, 0.5f, 1}));

  img->SetNativeSize();
  EXPECT_EQ(RT(wheel)->sizeDelta, (Vec2{32, 64}));
}

TEST_F(UiTest, ShineSweepsLoopsAndStops) {
  GameObject* play = Rect("play", {0, 0}, {400, 100});
  play->AddComponent<Image>();
  auto* shine = play->AddComponent<ShineEffect>();
  shine->duration = 1;
  shine->loopDelay = 0.5f;
  EXPECT_TRUE(shine->isPlaying()) << "plays when enabled";

  eng->time().timeScale = 0;  // a paused screen still shines
  Frames(1, 0.5);
  EXPECT_NEAR(shine->progress(), 0.5f, 1e-4f);
  UiDrawList list;
  ui->BuildDrawList(list);
  ASSERT_EQ(list.size(), 2u);
  const UiDrawCommand& band = list.commands()[1];
  EXPECT_TRUE(band.clipped);
  // The band is cut to the button's own rectangle: 960 - 200 = 760 and 540 - 50 = 490, at 400 x
  // 100.
  EXPECT_EQ(band.clip, (UiRect{760, 490, 400, 100}));
  EXPECT_NEAR(band.rotation, 20, 1e-4f);
  EXPECT_NEAR(band.rect.center().x, 960, 1e-3f) << "halfway across";

  // The time is now 1.2 s. A sweep takes 1 s and the pause 0.5 s, so the next one starts at 1.5 s
  // and just the button's image is drawn.
  Frames(1, 0.7);  // past the end, inside the pause between sweeps: hidden
  list.Clear();
  ui->BuildDrawList(list);
  EXPECT_EQ(list.size(), 1u);
  Frames(1, 0.5);  // 1.7 s: 0.2 s into the second sweep
  EXPECT_NEAR(shine->progress(), 0.2f, 1e-4f);

  shine->Stop(false);
  Frames(1, 0.3);
  EXPECT_NEAR(shine->progress(), 0.2f, 1e-4f) << "stopped in place";
  shine->Stop(true);
  EXPECT_EQ(shine->progress(), 0);
  shine->loop = false;
  shine->Play();
  Frames(1, 2);
  EXPECT_FALSE(shine->isPlaying());
}

}  // namespace
