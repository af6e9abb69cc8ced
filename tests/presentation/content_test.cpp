// The game's own uses of the presentation components: the finish guide nested in the bays and
// the warning lights beside the timed barrier load cleanly and do their job.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/prompts/game_play_tutorial.h"
#include "platform/render/scene/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/size_and_shake.h"
#include "presentation/target_indicator.h"
#include "presentation/timed_behaviours.h"
#include "presentation_world.h"

namespace prestest {
namespace {

TEST(Content, TheFinishGuidePulsesAndTurnsOverTheBayAndPointsToItOffScreen) {
  World w(kGameAssets);
  engine::GameObject* cam = w.Make("Main Camera");
  // The indicator in the guide looks for a main camera and a canvas, so both are made before the
  // guide is spawned.
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>();
  w.engine()
      .CreateGameObject("Canvas", nullptr, std::make_unique<engine::RectTransform>())
      ->AddComponent<engine::Canvas>();
  engine::GameObject* guide = w.hw().Spawn("Templates/Prompts/FinishGuide");
  ASSERT_NE(guide, nullptr);
  guide->transform()->SetPosition({-40, 0, 5});  // off to the left of the view
  engine::Transform* arrow = guide->transform()->Find("Arrow");
  ASSERT_NE(arrow, nullptr);
  const engine::Quat before = arrow->rotation();
  float smallest = 1, largest = 1;
  // 128 frames of 1/64 s are two seconds. Both extremes start at 1, so the checks below pass only
  // if the arrow really shrank and grew.
  for (int f = 0; f < 128; ++f) {
    w.Frames(1);
    smallest = std::min(smallest, arrow->localScale.x);
    largest = std::max(largest, arrow->localScale.x);
  }
  EXPECT_LE(smallest, 0.85f);
  EXPECT_GT(largest, 1.1f);
  EXPECT_GT(engine::Quat::Angle(arrow->rotation(), before), 10);
  auto* ind = guide->GetComponent<game::TargetIndicator>();
  ASSERT_TRUE(ind->m_icon);
  EXPECT_TRUE(ind->m_icon->gameObject()->activeSelf());
  ASSERT_TRUE(ind->m_iconImage->sprite);
  // An icon held at the left border stands in from pixel 0 by its edge buffer, so this pins the 70
  // pixels set in the template.
  EXPECT_NEAR(ind->IconScreenPosition().x, 70, 1e-3);
  EXPECT_TRUE(w.hw().HasNoErrors());
}

TEST(Content, TheWarningLightsFlashOneAfterTheOther) {
  World w(kGameAssets);
  engine::GameObject* lights = w.hw().Spawn("Templates/Prompts/WarningLights");
  ASSERT_NE(lights, nullptr);
  engine::GameObject* left = lights->transform()->Find("LampLeft")->gameObject();
  engine::GameObject* right = lights->transform()->Find("LampRight")->gameObject();
  // Seconds rounds to whole frames: 0.45 s is 29 frames, and each 0.4 s is 26. The lamps are thus
  // sampled after 29, 55 and 81 frames, at about 0.45, 0.86 and 1.27 s.
  w.Seconds(0.45);
  EXPECT_TRUE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  w.Seconds(0.4);
  EXPECT_FALSE(left->activeSelf());
  w.Seconds(0.4);
  EXPECT_TRUE(right->activeSelf());
  EXPECT_TRUE(w.hw().HasNoErrors());
}

TEST(Content, TheGameplayTutorialWalksThroughTheControlsAndCloses) {
  World w(kGameAssets);
  engine::GameObject* panel = w.hw().Spawn("Menues/GameplayTutorial");
  ASSERT_NE(panel, nullptr);
  auto* tut = panel->GetComponent<game::GamePlayTutorial>();
  ASSERT_NE(tut, nullptr);
  const size_t steps = tut->AllDescriptions.size();
  ASSERT_GE(steps, 3u);
  engine::Transform* pointers = tut->Pointers->transform();
  // There must be one pointer per description, because the loop uses the same index for both.
  ASSERT_EQ(pointers->childCount(), static_cast<int>(steps));
  // The text and pointer of step k are checked before its click. The click on the last step has
  // nothing to move on to, so it closes the panel.
  for (size_t k = 0; k < steps; ++k) {
    EXPECT_EQ(tut->textbox->text, tut->AllDescriptions[k]);
    EXPECT_TRUE(pointers->GetChild(static_cast<int>(k))->gameObject()->activeSelf()) << k;
    w.Frames(1);
    // ASSERT stops the test at the first missing button, as the later steps could not be reached
    // without it.
    ASSERT_TRUE(w.hw().Click("Next")) << k;
    w.Frames(1);
  }
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(w.hw().HasNoErrors());
}

}  // namespace
}  // namespace prestest
