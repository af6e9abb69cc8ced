// Two whole games in one process, as the autopilot's private trial world will run beside the
// player's: stepped in turn, one driven with the accelerator held while the other's inputs stay
// at rest; each keeps its own objects, inputs, service slots and ad manager, and when one goes
// the other plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/toolbox.h"
#include "level/gameplay_script.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/db.h"
#include "tests/support/game_options.h"
#include "tests/support/headless_world.h"

namespace {

using engine::Engine;

/// Boots the start scene past the first launch and opens level 0's game scene in `w`'s engine.
game::GameplayScript* OpenLevelZero(vhtest::HeadlessWorld& w) {
  Engine::CurrentScope current(w.engine());
  EXPECT_TRUE(w.LoadScene(0));
  game::Prefs& prefs = game::Toolbox::DB()->prefs;
  prefs.FirstRun() = false;
  prefs.LastSelectedLevel() = 0;
  EXPECT_TRUE(w.LoadScene(game::Toolbox::GameManager()->GetCurrentLevelGameScene()));
  w.StepFrames(1);
  return game::Toolbox::GameplayScript();
}

/// What the static names of `w`'s game read while its engine is current.
struct Slots {
  game::GameplayScript* run;
  game::DB* db;
  game::AdsManager* ads;
};
Slots SlotsOf(vhtest::HeadlessWorld& w) {
  Engine::CurrentScope current(w.engine());
  return {game::Toolbox::GameplayScript(), game::Toolbox::DB(), game::AdsManager::instance.get()};
}

/// Along the ground: a car at rest still settles on its springs.
float Travelled(engine::GameObject* car, engine::Vec3 from) {
  engine::Vec3 d = car->transform()->position() - from;
  d.y = 0;
  return d.Length();
}

TEST(TwoGames, OneDrivenTheOtherAtRestEachInItsOwnWorld) {
  auto a = std::make_unique<vhtest::HeadlessWorld>(vhtest::GameOptions());
  auto b = std::make_unique<vhtest::HeadlessWorld>(vhtest::GameOptions());
  game::GameplayScript* runA = OpenLevelZero(*a);
  game::GameplayScript* runB = OpenLevelZero(*b);
  ASSERT_NE(runA, nullptr);
  ASSERT_NE(runB, nullptr);
  ASSERT_NE(runA, runB);

  // The service slots and the ad manager are each game's own.
  const Slots inA = SlotsOf(*a), inB = SlotsOf(*b);
  EXPECT_EQ(inA.run, runA);
  EXPECT_EQ(inB.run, runB);
  ASSERT_NE(inA.db, nullptr);
  EXPECT_NE(inA.db, inB.db);
  ASSERT_NE(inA.ads, nullptr);
  EXPECT_NE(inA.ads, inB.ads);
  EXPECT_EQ(&inA.ads->gameObject()->engine(), &a->engine());

  engine::GameObject* carA = runA->PlayerObject();
  engine::GameObject* carB = runB->PlayerObject();
  ASSERT_NE(carA, nullptr);
  ASSERT_NE(carB, nullptr);
  const engine::Vec3 startA = carA->transform()->position();
  const engine::Vec3 startB = carB->transform()->position();

  // Objects of one world are not found in the other, by name or by id.
  engine::GameObject* onlyInA = a->engine().CreateGameObject("OnlyInA");
  EXPECT_EQ(b->engine().Find("OnlyInA"), nullptr);
  EXPECT_NE(b->engine().objectTable().Find(onlyInA->id()), onlyInA);
  EXPECT_NE(b->engine().objectTable().Find(carA->id()), carA);
  EXPECT_EQ(a->engine().objectTable().Find(carA->id()), carA);

  a->HoldKey(engine::KeyCode::W);
  float mostAccelInB = 0;
  for (int frame = 0; frame < 90; ++frame) {
    a->StepFrames(1);
    b->StepFrames(1);
    mostAccelInB = std::max(mostAccelInB, b->engine().drivingInputs().accel);
  }
  EXPECT_GT(a->engine().drivingInputs().accel, 0.5f) << "the HUD of a holds the pedal";
  EXPECT_EQ(mostAccelInB, 0) << "b's inputs never moved";
  EXPECT_GT(Travelled(carA, startA), 1.0f);
  EXPECT_LT(Travelled(carB, startB), 0.05f);
  EXPECT_GT(carA->GetComponent<engine::VehicleController>()->CurrentSpeed(), 1.0f);
  EXPECT_LT(carB->GetComponent<engine::VehicleController>()->CurrentSpeed(), 0.1f);

  // a goes; b is current and plays on, and answers its own pedal.
  const engine::Ref<engine::GameObject> goneCar(carA);
  a.reset();
  EXPECT_FALSE(goneCar);
  EXPECT_EQ(Engine::TryCurrent(), &b->engine());
  EXPECT_EQ(game::Toolbox::GameplayScript(), runB);
  EXPECT_TRUE(b->engine().scriptHooks().overlayClick) << "a's ad layer took only its own hook";
  b->HoldKey(engine::KeyCode::W);
  b->StepSeconds(1.5);
  EXPECT_GT(Travelled(carB, startB), 1.0f);
  EXPECT_TRUE(b->HasNoErrors());
}

}  // namespace
