// The HUD laid out at the window shapes players have, read from the UI layout (not the picture):
// no control covers another or a readout, and every control is on the screen.
#include <gtest/gtest.h>

#include "platform/engine/resources.h"
#include "platform/render/scene/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/ui_system.h"
#include "presentation/target_indicator.h"
#include "tests/hud/hud_world.h"

namespace hudtest {
namespace {

struct Box {
  std::string name;
  engine::UiRect r;  // screen pixels
};

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f &&
         b.y < a.yMax() - 0.5f;
}

engine::UiRect ScreenRect(const engine::RectTransform& rt) {
  engine::UiRect r = rt.CanvasBounds();
  float s = rt.rootCanvas()->scaleFactor();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// The controls (what a finger presses) and the readouts (what the player reads) on screen now.
void Collect(engine::Transform* t, std::vector<Box>& controls, std::vector<Box>& readouts) {
  engine::GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  auto* rt = dynamic_cast<engine::RectTransform*>(t);
  if (rt && (go->GetComponent<engine::Selectable>() || go->GetComponent<engine::SteeringWheel>())) {
    controls.push_back({go->name, ScreenRect(*rt)});
    return;  // a control's own children (icons, key hints) belong to it
  }
  static const std::vector<std::string> kReadouts = {"Speedometer", "TimerPanel", "SpeedLimitPanel",
                                                     "LevelCaption"};
  if (rt && std::find(kReadouts.begin(), kReadouts.end(), go->name) != kReadouts.end())
    readouts.push_back({go->name, ScreenRect(*rt)});
  for (engine::Transform* c : t->children()) Collect(c, controls, readouts);
}

TEST(HudLayout, NoControlCoversAnotherOrAReadoutFromFourThreeToTwentyOneNine) {
  HudWorld w;
  engine::GameObject* hud = w.Any("HUD");
  ASSERT_NE(hud, nullptr);
  // The timer and the speed limit show in some levels only: lay them out too.
  for (const char* panel : {"TimerPanel", "SpeedLimitPanel"}) w.Any(panel)->SetActive(true);
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{800, 600},   {1024, 768},  {1280, 720},
                        {1920, 1080}, {2560, 1080}, {3440, 1440}};
  for (bool arrows : {false, true}) {
    w.Any("SteeringLayout")->SetActive(!arrows);
    w.Any("ArrowLayout")->SetActive(arrows);
    for (Size s : sizes) {
      engine::UiSystem::Find()->SetScreenSize({static_cast<float>(s.w), static_cast<float>(s.h)});
      w.Frames(1);
      std::vector<Box> controls, readouts;
      Collect(hud->transform(), controls, readouts);
      const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h) +
                                (arrows ? " with arrows" : " with the wheel");
      ASSERT_GE(controls.size(), 15u) << where;
      for (size_t i = 0; i < controls.size(); ++i) {
        const engine::UiRect& r = controls[i].r;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= s.w + 0.5f && r.yMax() <= s.h + 0.5f)
            << where << ": " << controls[i].name << " leaves the screen";
        for (size_t j = i + 1; j < controls.size(); ++j)
          EXPECT_FALSE(Overlap(r, controls[j].r))
              << where << ": " << controls[i].name << " overlaps " << controls[j].name;
        for (const Box& b : readouts)
          EXPECT_FALSE(Overlap(r, b.r))
              << where << ": " << controls[i].name << " covers " << b.name;
      }
    }
  }
}

TEST(HudLayout, TheFinishArrowNeverCoversAControl) {
  HudWorld w;
  engine::GameObject* hud = w.Any("HUD");
  ASSERT_NE(hud, nullptr);
  engine::GameObject* cam = w.eng().CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>()->fieldOfView = 60;
  // The level's finish guide, somewhere around the camera.
  engine::GameObject* finish = w.eng().CreateGameObject("FinishBay");
  finish->SetActive(false);
  auto* guide = finish->AddComponent<game::TargetIndicator>();
  auto arrow = engine::Resources::Current().Load<engine::Sprite>("Sprites/HUD/arrow_left");
  ASSERT_TRUE(arrow);
  guide->m_targetIconOnScreen = guide->m_targetIconOffScreen = arrow;
  guide->m_edgeBuffer = 70;
  guide->m_targetIconScale = {0.7f, 0.7f, 1};
  finish->SetActive(true);
  w.Frames(1);

  struct Size {
    int w, h;
  };
  int shown = 0;
  for (Size s : {Size{1024, 768}, Size{1280, 720}, Size{2560, 1080}}) {
    engine::UiSystem::Find()->SetScreenSize({static_cast<float>(s.w), static_cast<float>(s.h)});
    w.Frames(1);
    std::vector<Box> controls, readouts;
    Collect(hud->transform(), controls, readouts);
    ASSERT_GE(controls.size(), 15u);
    for (int deg = 0; deg < 360; deg += 10) {
      for (float height : {-8.0f, 0.0f, 8.0f}) {
        const float a = static_cast<float>(deg) * engine::kDeg2Rad;
        finish->transform()->SetPosition({20 * std::sin(a), height, 20 * std::cos(a)});
        w.Frames(1);
        engine::GameObject* icon = w.Any("FinishBay: OTI icon");
        ASSERT_NE(icon, nullptr);
        if (!icon->activeInHierarchy()) continue;  // the bay is in view
        ++shown;
        const engine::UiRect r =
            ScreenRect(*static_cast<engine::RectTransform*>(icon->transform()));
        const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h) + ", bay at " +
                                  std::to_string(deg) + " degrees, " + std::to_string(height) +
                                  " m up";
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= s.w + 0.5f &&
                    r.yMax() <= s.h + 0.5f)
            << where << ": the arrow leaves the screen";
        for (const Box& c : controls)
          EXPECT_FALSE(Overlap(r, c.r)) << where << ": the arrow covers " << c.name;
      }
    }
  }
  EXPECT_GT(shown, 100) << "the arrow hardly ever showed";
}

}  // namespace
}  // namespace hudtest
