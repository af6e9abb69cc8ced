// The real game from the real assets through the HUD's own widgets: level 0 driven into its bay
// with the pedal and the steering wheel (pointer touches, as a player's fingers) and with the
// keyboard; the level-complete screen, Next and the saved unlock; failing level 1 twice; a pause
// that holds the timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "hud/hud_listner.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/db.h"
#include "progress/progress_store.h"
#include "tests/support/game_options.h"
#include "tests/support/headless_world.h"

namespace {

using engine::KeyCode;
using engine::Vec2;

using vhtest::GameOptions;

game::Prefs& Prefs() {
  return game::Toolbox::DB()->prefs;
}

/// Boots the start scene on a record past its first launch, with levels 0..`lastOpen` open and
/// the layout preference given, and opens level `level` as the menu's last step does.
game::GameplayScript* OpenLevel(vhtest::HeadlessWorld& w, int level, bool wheel = false,
                                int lastOpen = 0) {
  EXPECT_TRUE(w.LoadScene(0));
  game::Prefs& prefs = Prefs();
  prefs.FirstRun() = false;
  prefs.IsSteerControl() = wheel;
  auto& flags = *(*prefs.GameMode())[0]->LevelUnlocked();
  for (size_t i = 0; i < flags.size(); ++i) flags[i] = static_cast<int>(i) <= lastOpen;
  prefs.LastSelectedLevel() = level;
  EXPECT_TRUE(w.LoadScene(2));
  w.StepFrames(1);
  return game::Toolbox::GameplayScript();
}

int NotesWith(const std::string& text) {
  int n = 0;
  for (const std::string& note : game::AdsManager::instance->Notes())
    n += note.find(text) != std::string::npos;
  return n;
}

/// A player's hands on the HUD: one finger on the steering wheel (turned by dragging round its
/// centre) or the keys A and D on the arrows, the other on the accelerator.
class HudDriver {
 public:
  HudDriver(vhtest::HeadlessWorld& w, engine::VehicleController* car, std::vector<Vec2> path,
            bool wheel)
      : w_(w), car_(car), path_(std::move(path)), wheel_(wheel) {}

  void Step() {
    engine::Transform* t = car_->transform();
    engine::Vec3 p = t->position();
    while (next_ + 1 < path_.size() &&
           std::hypot(p.x - path_[next_].x, p.z - path_[next_].y) < 2.5f)
      ++next_;
    engine::Vec3 f = t->forward();
    const float dx = path_[next_].x - p.x, dz = path_[next_].y - p.z;
    const float angle = std::atan2(f.z * dx - f.x * dz, f.x * dx + f.z * dz) * engine::kRad2Deg;
    if (wheel_)
      Turn(std::clamp(angle / 25, -1.0f, 1.0f));
    else
      Arrows(angle);
    const float pace = next_ + 1 == path_.size() ? 6.0f : 12.0f;  // km/h
    Pedal(car_->CurrentSpeed() < pace);
  }

 private:
  void Turn(float steer) {
    engine::GameObject* go = w_.Find("SteeringWheel");
    ASSERT_NE(go, nullptr);
    auto* wheel = go->GetComponent<engine::SteeringWheel>();
    engine::UiSystem& ui = *engine::UiSystem::Find();
    const Vec2 c = ui.ScreenCenter(*wheel->rectTransform());
    if (!touching_) {
      phi_ = 0;
      ui.events().PointerDown(kFinger, At(c));
      touching_ = true;
    }
    // Drag round the centre by what the wheel still lacks, a little at a time.
    const float lack = steer * wheel->maximumSteeringAngle - wheel->angle();
    phi_ += std::clamp(lack, -40.0f, 40.0f);
    ui.events().PointerMove(kFinger, At(c));
  }
  Vec2 At(Vec2 c) const {
    const float r = 120, a = phi_ * engine::kDeg2Rad;
    return {c.x + r * std::sin(a), c.y - r * std::cos(a)};  // screen y grows downwards
  }
  void Arrows(float angle) {
    Key(KeyCode::D, angle > 3);
    Key(KeyCode::A, angle < -3);
  }
  void Pedal(bool down) {
    if (down == pedal_) return;
    pedal_ = down;
    if (down)
      EXPECT_TRUE(w_.Press("Accelerator"));
    else
      EXPECT_TRUE(w_.Release("Accelerator"));
  }
  void Key(KeyCode k, bool down) {
    if (down)
      w_.HoldKey(k);
    else
      w_.ReleaseKey(k);
  }

  static constexpr int kFinger = 3;
  vhtest::HeadlessWorld& w_;
  engine::VehicleController* car_;
  std::vector<Vec2> path_;
  bool wheel_;
  size_t next_ = 0;
  bool touching_ = false, pedal_ = false;
  float phi_ = 0;
};

TEST(HudPlay, LevelZeroDrivenIntoItsBayWithTheHudThenNext) {
  for (bool wheel : {true, false}) {
    SCOPED_TRACE(wheel ? "wheel and pedal" : "keyboard");
    vhtest::HeadlessWorld w(GameOptions());
    game::GameplayScript* run = OpenLevel(w, 0, wheel);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(game::Toolbox::HUDListner()->type == game::HUDListner::ControlType::STEERING, wheel);
    ASSERT_EQ(w.Find("SteeringWheel") != nullptr, wheel);
    engine::GameObject* car = run->PlayerObject();
    ASSERT_NE(car, nullptr);
    HudDriver driver(w, car->GetComponent<engine::VehicleController>(),
                     {{1.5f, -14}, {3.5f, -6}, {5.6f, 2}, {6, 9}, {6, 15}}, wheel);
    ASSERT_TRUE(w.StepUntil(
        [&] {
          if (run->levelCompleted || run->levelFailed) return true;
          driver.Step();
          return false;
        },
        90));
    ASSERT_TRUE(run->levelCompleted);
    EXPECT_FALSE(game::Toolbox::HUDListner()->StartTime()) << "the run is over: the timer stops";

    // The level-complete screen a second later, with level 1 unlocked in memory.
    w.StepSeconds(0.9);
    EXPECT_EQ(w.Find("LevelComplete"), nullptr);
    w.StepSeconds(0.2);
    ASSERT_NE(w.Find("LevelComplete"), nullptr);
    EXPECT_TRUE((*(*Prefs().GameMode())[0]->LevelUnlocked())[1]);
    if (!wheel) {
      EXPECT_TRUE(w.HasNoErrors());
      continue;
    }
    // Next: the loading screen, then level 1; the record on disk has it unlocked.
    const engine::Ref<game::GameplayScript> finished = run;  // a new run may reuse its address
    ASSERT_TRUE(w.Click("Next"));
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("Loading") != nullptr; }, 2));
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("Loading") == nullptr; }, 10));
    w.StepFrames(2);
    EXPECT_EQ(Prefs().LastSelectedLevel(), 1);
    ASSERT_NE(game::Toolbox::GameplayScript(), nullptr);
    EXPECT_EQ(finished.get(), nullptr) << "the finished run went with its scene";
    // Read the file over a record of the same shape with the unlock and selection undone, so
    // whatever reads true comes from the file.
    game::Prefs saved = Prefs();
    (*(*saved.GameMode())[0]->LevelUnlocked())[1] = false;
    saved.LastSelectedLevel() = -1;
    game::ProgressStore(w.dataDir(), {}).Load_Binary_Prefs(saved);
    EXPECT_TRUE((*(*saved.GameMode())[0]->LevelUnlocked())[1]);
    EXPECT_EQ(saved.LastSelectedLevel(), 1);
    EXPECT_EQ(w.Find("LevelCaption")->GetComponent<engine::Text>()->text, "Level 2");
    EXPECT_TRUE(w.HasNoErrors());
  }
}

TEST(HudPlay, LevelOneFailedTwiceShowsAnInterstitialOnlyOnTheSecondRestart) {
  vhtest::HeadlessWorld w(GameOptions());
  ASSERT_NE(OpenLevel(w, 1, false, 1), nullptr);
  for (int failure = 1; failure <= 2; ++failure) {
    SCOPED_TRACE(failure);
    game::GameplayScript* run = game::Toolbox::GameplayScript();
    w.HoldKey(KeyCode::W);
    ASSERT_TRUE(w.StepUntil([&] { return run->levelFailed || run->levelCompleted; }, 40));
    w.ReleaseKey(KeyCode::W);
    ASSERT_TRUE(run->levelFailed);
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("LevelFail") != nullptr; }, 2));
    w.StepFrames(1);  // the screen starts
    EXPECT_EQ(game::Toolbox::GameManager()->curLevelFailed, failure);
    const int shown = NotesWith("Trying to Show = INTERSTITIAL");
    ASSERT_TRUE(w.Click("Restart"));
    EXPECT_EQ(NotesWith("Trying to Show = INTERSTITIAL") - shown, failure == 2 ? 1 : 0);
    // The same level again, behind the loading screen.
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("Loading") != nullptr; }, 2));
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("Loading") == nullptr; }, 10));
    w.StepFrames(2);
    ASSERT_NE(game::Toolbox::GameplayScript(), nullptr);
    EXPECT_FALSE(game::Toolbox::GameplayScript()->levelFailed);
    EXPECT_EQ(Prefs().LastSelectedLevel(), 1);
  }
  EXPECT_TRUE(w.HasNoErrors());
}

TEST(HudPlay, APauseHoldsTheTimerAndTheCar) {
  vhtest::HeadlessWorld w(GameOptions());
  game::GameplayScript* run = OpenLevel(w, 0);
  ASSERT_NE(run, nullptr);
  game::HUDListner* hud = game::Toolbox::HUDListner();
  w.HoldKey(KeyCode::W);
  w.StepSeconds(1);
  w.ReleaseKey(KeyCode::W);
  ASSERT_TRUE(hud->StartTime());
  ASSERT_TRUE(w.Click("PauseButton"));
  w.StepFrames(1);
  const float left = hud->TempTime();
  const engine::Vec3 at = run->PlayerObject()->transform()->position();
  w.StepSeconds(5);
  EXPECT_EQ(hud->TempTime(), left);
  EXPECT_EQ(run->PlayerObject()->transform()->position().z, at.z);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  w.TapKey(KeyCode::Escape);
  EXPECT_EQ(w.Find("Pause"), nullptr);
  w.StepSeconds(1);
  EXPECT_NEAR(hud->TempTime(), left - 1, 0.05);
  EXPECT_TRUE(w.HasNoErrors());
}

}  // namespace
