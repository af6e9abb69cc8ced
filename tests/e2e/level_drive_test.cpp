// The real game from the real assets with real physics: level 0 driven into its bay completes,
// driven straight into the parked car ahead it fails and the car struck starts to blink.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ads/ads_manager.h"
#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/content_count.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "level/level_data.h"
#include "level/levels_manager.h"
#include "level/on_hit_effect.h"
#include "level/parking.h"
#include "platform/engine/engine.h"
#include "platform/render/scene/material_asset.h"
#include "platform/render/scene/mesh_renderer.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/db.h"
#include "tests/support/game_options.h"
#include "tests/support/headless_world.h"

namespace {

using vhtest::GameOptions;

/// Boots the start scene on saved progress past the first launch, with levels 0 to `level` of
/// mode 0 open, and opens level `level`'s game scene, as the menu's last step does; set-up has
/// run when this returns.
game::GameplayScript* OpenLevel(vhtest::HeadlessWorld& w, int level) {
  EXPECT_TRUE(w.LoadScene(0));
  game::Prefs& prefs = game::Toolbox::DB()->prefs;
  prefs.FirstRun() = false;
  prefs.LastSelectedLevel() = level;
  prefs.IsSteerControl() = true;  // the wheel layout: steering follows the axis
  auto& open = *(*prefs.GameMode())[0]->LevelUnlocked();
  for (size_t i = 0; i < open.size(); ++i) open[i] = static_cast<int>(i) <= level;
  EXPECT_TRUE(w.LoadScene(game::Toolbox::GameManager()->GetCurrentLevelGameScene()));
  w.StepFrames(1);
  return game::Toolbox::GameplayScript();
}

int ContentLevels() {
  return game::LevelCount(VH_ASSETS_DIR "/Resources");
}

/// Drives like a careful player through the HUD: steers the wheel (the "Horizontal" axis of the
/// steering layout) towards the next waypoint of the ground plane and holds W while slower than
/// a walking pace.
class Driver {
 public:
  Driver(vhtest::HeadlessWorld& w, engine::VehicleController* car, std::vector<engine::Vec2> path)
      : w_(w), car_(car), path_(std::move(path)) {}
  void Step() {
    engine::Transform* t = car_->transform();
    engine::Vec3 p = t->position();
    while (next_ + 1 < path_.size() && Distance(p, path_[next_]) < 2.5f) ++next_;
    engine::Vec2 target = path_[next_];
    engine::Vec3 f = t->forward();
    float dx = target.x - p.x, dz = target.y - p.z;
    float angle = std::atan2(f.z * dx - f.x * dz, f.x * dx + f.z * dz) * engine::kRad2Deg;
    w_.SetAxis("Horizontal", std::clamp(angle / 25.0f, -1.0f, 1.0f));
    const float pace = next_ + 1 == path_.size() ? 6.0f : 12.0f;  // km/h
    Key(engine::KeyCode::W, car_->CurrentSpeed() < pace);
  }
  void ReleaseAll() {
    w_.ReleaseAxis("Horizontal");
    Key(engine::KeyCode::W, false);
  }

 private:
  void Key(engine::KeyCode k, bool down) {
    if (down)
      w_.HoldKey(k);
    else
      w_.ReleaseKey(k);
  }
  static float Distance(engine::Vec3 p, engine::Vec2 q) { return std::hypot(p.x - q.x, p.z - q.y); }
  vhtest::HeadlessWorld& w_;
  engine::VehicleController* car_;
  std::vector<engine::Vec2> path_;
  size_t next_ = 0;
};

// From level 0's spawn point round the parked cars into its bay.
const std::vector<engine::Vec2> kLevelZeroRoute{
    {1.5f, -14}, {3.5f, -6}, {5.6f, 2}, {6, 9}, {6, 15}};

bool DriveUntilTheRunEnds(vhtest::HeadlessWorld& w, game::GameplayScript& run, Driver& driver) {
  return w.StepUntil(
      [&] {
        driver.Step();
        return run.levelCompleted || run.levelFailed;
      },
      60);
}

// Every level of the game scene builds without an error, and its car settles on its wheels at
// the spawn point without touching anything: no run ends by itself.
TEST(LevelDrive, EveryLevelSetsUpAndItsCarRestsAtTheSpawnPoint) {
  const int levels = ContentLevels();
  ASSERT_GE(levels, 1);
  for (int level = 0; level < levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    vhtest::HeadlessWorld w(GameOptions());
    game::GameplayScript* run = OpenLevel(w, level);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->PlayerObject(), nullptr);
    // The level's own vehicle, one the content has.
    const game::LevelData* data = run->levelsManager->CurLevelData().get();
    ASSERT_NE(data, nullptr);
    EXPECT_LT(data->carNumber, game::VehicleCount(VH_ASSETS_DIR "/Resources"));
    EXPECT_EQ(game::Toolbox::DB()->prefs.LastSelectedPlayerObj(), data->carNumber);
    // The run start asked the ad manager for an interstitial.
    ASSERT_NE(game::AdsManager::instance.get(), nullptr);
    int requests = 0;
    for (const std::string& note : game::AdsManager::instance->Notes())
      requests += note.find("Request Ad. Type = INTERSTITIAL") != std::string::npos;
    EXPECT_EQ(requests, 1);
    const engine::Vec3 start = run->PlayerObject()->transform()->position();
    w.StepSeconds(3);
    EXPECT_FALSE(run->levelCompleted || run->levelFailed);
    EXPECT_LT(engine::Distance(run->PlayerObject()->transform()->position(), start), 0.5f);
    EXPECT_TRUE(w.HasNoErrors());
  }
}

// The mode's last level is the content's last: its level-complete screen hides Next and opens the
// second mode; the level before it leads Next there. The default record has a flag for every level.
TEST(LevelDrive, NextFromTheLastLevelFollowsTheContent) {
  const int levels = ContentLevels();
  ASSERT_GE(levels, 2);
  for (int level : {levels - 2, levels - 1}) {
    SCOPED_TRACE("level " + std::to_string(level));
    vhtest::HeadlessWorld w(GameOptions());
    game::GameplayScript* run = OpenLevel(w, level);
    ASSERT_NE(run, nullptr);
    game::Prefs& prefs = game::Toolbox::DB()->prefs;
    EXPECT_EQ(static_cast<int>((*prefs.GameMode())[0]->LevelUnlocked()->size()), levels);
    run->LevelCompleteHandling();
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("LevelComplete") != nullptr; }, 3));
    w.StepFrames(1);  // the screen's start-up
    const bool last = level == levels - 1;
    EXPECT_EQ(w.Find("Next") != nullptr, !last);
    EXPECT_EQ(prefs.Mode2Unlocked(), last);
    EXPECT_EQ((*(*prefs.GameMode())[0]->LevelUnlocked())[static_cast<size_t>(levels - 1)], true);
    if (!last) {
      ASSERT_TRUE(w.Click("Next"));
      EXPECT_EQ(prefs.LastSelectedLevel(), levels - 1);
      EXPECT_EQ(game::Toolbox::GameManager()->nextSceneIndex,
                game::Toolbox::GameManager()->GetCurrentLevelGameScene());
    }
    EXPECT_TRUE(w.HasNoErrors());
  }
}

TEST(LevelDrive, LevelZeroDrivenIntoItsBayCompletes) {
  vhtest::HeadlessWorld w(GameOptions());
  game::GameplayScript* run = OpenLevel(w, 0);
  ASSERT_NE(run, nullptr);
  engine::GameObject* car = run->PlayerObject();
  ASSERT_NE(car, nullptr);
  const int coins = game::Toolbox::DB()->prefs.GoldCoins();
  Driver driver(w, car->GetComponent<engine::VehicleController>(), kLevelZeroRoute);
  ASSERT_TRUE(DriveUntilTheRunEnds(w, *run, driver));
  EXPECT_TRUE(run->levelCompleted);
  EXPECT_FALSE(run->levelFailed);
  // The whole car stands inside the painted bay (3 by 6 metres around (6, 15)).
  engine::Vec3 p = car->transform()->position();
  EXPECT_NEAR(p.x, 6, 0.65f);
  EXPECT_NEAR(p.z, 15, 1.05f);
  EXPECT_GT(game::Toolbox::DB()->prefs.GoldCoins(), coins);  // coins along the way
  // Completion pressed the brake through the HUD and hid it: the car slows, whatever is held.
  auto* controller = car->GetComponent<engine::VehicleController>();
  const float speedAtFinish = controller->CurrentSpeed();
  w.StepSeconds(0.3);
  EXPECT_LT(controller->CurrentSpeed(), speedAtFinish * 0.5f);
  driver.ReleaseAll();
  // The level-complete screen a second after the finish, and no other.
  w.StepSeconds(0.6);
  EXPECT_EQ(w.Find("LevelComplete"), nullptr);
  w.StepSeconds(0.2);
  EXPECT_NE(w.Find("LevelComplete"), nullptr);
  EXPECT_EQ(w.Find("LevelFail"), nullptr);
  EXPECT_FALSE(run->levelFailed);
  EXPECT_TRUE(w.HasNoErrors());
}

// Completion holds the brake and hides the HUD; whatever the gearbox, the car then comes to rest
// in the bay and stays there behind the level-complete screen (an automatic box once read the
// held brake at standstill as reverse and backed the car out).
TEST(LevelDrive, TheCarStaysInTheBayForTenSecondsAfterCompletionWithEveryGearbox) {
  using engine::vehicle::GearboxType;
  for (GearboxType gearbox :
       {GearboxType::Automatic, GearboxType::SemiAutomatic, GearboxType::Manual}) {
    SCOPED_TRACE(static_cast<int>(gearbox));
    vhtest::HeadlessWorld w(GameOptions());
    game::GameplayScript* run = OpenLevel(w, 0);
    ASSERT_NE(run, nullptr);
    engine::GameObject* car = run->PlayerObject();
    ASSERT_NE(car, nullptr);
    auto* controller = car->GetComponent<engine::VehicleController>();
    ASSERT_NE(controller->model(), nullptr);
    controller->model()->Settings().gearbox = gearbox;
    Driver driver(w, controller, kLevelZeroRoute);
    ASSERT_TRUE(DriveUntilTheRunEnds(w, *run, driver));
    ASSERT_TRUE(run->levelCompleted);
    driver.ReleaseAll();
    w.StepSeconds(10);
    engine::Vec3 p = car->transform()->position();
    EXPECT_NEAR(p.x, 6, 0.65f);
    EXPECT_NEAR(p.z, 15, 1.05f);
    EXPECT_LT(controller->CurrentSpeed(), 0.5f);
    EXPECT_FALSE(run->levelFailed);
    EXPECT_NE(w.Find("LevelComplete"), nullptr);
  }
}

// Level 2: weave through the cones, pass the sliding cone, wait at the barrier for it to open,
// then park in the bay beyond it.
TEST(LevelDrive, LevelTwoSlalomBarrierAndBayComplete) {
  vhtest::HeadlessWorld w(GameOptions());
  game::GameplayScript* run = OpenLevel(w, 2);
  ASSERT_NE(run, nullptr);
  engine::GameObject* car = run->PlayerObject();
  ASSERT_NE(car, nullptr);
  auto* barrier = w.Find("Barrier")->GetComponent<game::Parking>();
  Driver slalom(w, car->GetComponent<engine::VehicleController>(),
                {{3.2f, -32},
                 {-3.2f, -23},
                 {3.2f, -14},
                 {-3.2f, -5},
                 {-4.5f, 0},
                 {-4.5f, 3},
                 {-4.5f, 5.5f},
                 {-1.5f, 8.5f},
                 {0, 10},
                 {0, 11}});
  ASSERT_TRUE(w.StepUntil(
      [&] {
        slalom.Step();
        return car->transform()->position().z > 10 || run->levelFailed;
      },
      60));
  ASSERT_FALSE(run->levelFailed);
  // Stand on the handbrake until the barrier has just opened.
  slalom.ReleaseAll();
  w.HoldKey(engine::KeyCode::Space);
  bool wasClosed = false;
  ASSERT_TRUE(w.StepUntil(
      [&] {
        wasClosed = wasClosed || barrier->IsClose();
        return wasClosed && !barrier->IsClose() &&
               car->GetComponent<engine::VehicleController>()->CurrentSpeed() < 1;
      },
      20));
  w.ReleaseKey(engine::KeyCode::Space);
  Driver park(w, car->GetComponent<engine::VehicleController>(), {{0, 15}, {0, 19}, {0, 23}});
  ASSERT_TRUE(w.StepUntil(
      [&] {
        park.Step();
        return run->levelCompleted || run->levelFailed;
      },
      30));
  EXPECT_TRUE(run->levelCompleted);
  EXPECT_FALSE(run->levelFailed);
  EXPECT_NEAR(car->transform()->position().z, 23, 1.05f);
  EXPECT_TRUE(w.HasNoErrors());
}

TEST(LevelDrive, DrivingStraightIntoTheParkedCarFailsAndItBlinks) {
  vhtest::HeadlessWorld w(GameOptions());
  game::GameplayScript* run = OpenLevel(w, 0);
  ASSERT_NE(run, nullptr);
  w.HoldKey(engine::KeyCode::W);
  ASSERT_TRUE(w.StepUntil([&] { return run->levelCompleted || run->levelFailed; }, 30));
  EXPECT_TRUE(run->levelFailed);
  EXPECT_FALSE(run->levelCompleted);
  engine::GameObject* struck = w.Find("ParkedAhead");
  ASSERT_NE(struck, nullptr);
  auto* effect = struck->GetComponent<game::OnHitEffect>();
  EXPECT_TRUE(effect->isHit);
  EXPECT_FALSE(w.Find("HUD") && w.Find("HUD")->activeInHierarchy());
  // The struck car blinks: the hit material from 0.2 s to 0.4 s, its own from 0.4 s to 0.6 s.
  auto* renderer = struck->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->material, effect->MyMaterial());
  w.StepSeconds(0.3);
  ASSERT_NE(renderer->material, nullptr);
  EXPECT_EQ(renderer->material->path, "Materials/ObstacleHit");
  w.StepSeconds(0.2);
  EXPECT_EQ(renderer->material, effect->MyMaterial());
  // The level-fail screen a second after the hit.
  w.StepSeconds(0.6);
  EXPECT_NE(w.Find("LevelFail"), nullptr);
  EXPECT_EQ(w.Find("LevelComplete"), nullptr);
  EXPECT_FALSE(run->levelCompleted);
  EXPECT_TRUE(w.HasNoErrors());
}

}  // namespace
