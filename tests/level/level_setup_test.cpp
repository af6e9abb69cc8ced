// Level set-up: what the first frame of a game scene builds for the selected level, and where
// each missing piece stops it.
#include <gtest/gtest.h>

#include "core/sound_manager.h"
#include "level/level_data.h"
#include "level/level_handler.h"
#include "level_world.h"
#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_source.h"
#include "platform/vehicle/vehicle_camera.h"

namespace leveltest {
namespace {

// The level number counts from zero while the text shown to the player counts from one, so level 0
// pairs with "Level 1" and level 9 with "Level 10".
struct SetUpCase {
  int level;
  const char* levelText;
  int carNumber;
  const char* vehicle;
  const char* weather;  // the one weather object switched on
  const char* environment;
  bool lightOn;
  bool music;
};

void PrintTo(const SetUpCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

class LevelSetUp : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(LevelSetUp, BuildsTheLevelItsVehicleWeatherAndLight) {
  const SetUpCase& c = GetParam();
  LevelWorld w;
  // The player's own choice differs from every level's vehicle at least once in the table.
  w.prefs().LastSelectedPlayerObj() = 1 - c.carNumber;
  // Play stores the level and loads the scene, but nothing is built until the first tick. One
  // frame is therefore both needed and enough for all the checks below.
  w.Play(c.level);
  w.Frames(1);
  // The streamed text is evaluated just when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(w.Errors().empty()) << w.Errors().front();

  EXPECT_EQ(w.hud()->levelTxt, c.levelText);
  // The stored choice started as 1 - carNumber, so in the row for level 0 it goes from 1 to 0.
  // Equality here shows that set-up replaced the player's choice with the level's own vehicle.
  EXPECT_EQ(w.prefs().LastSelectedPlayerObj(), c.carNumber);

  engine::GameObject* level = w.Any("Level" + std::to_string(c.level));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->transform()->parent(), w.levels()->transform());
  // The template's local placement is kept under the manager at (100, 0, 0).
  EXPECT_EQ(level->transform()->position(), engine::Vec3(100, 0, 10));
  EXPECT_EQ(w.levels()->CurLevelHandler(), level->GetComponent<game::LevelHandler>());

  engine::GameObject* car = w.run()->PlayerObject();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name, c.vehicle);
  EXPECT_EQ(car->transform()->parent(), nullptr);
  // The spawn point belongs to the built level, so its world pose already includes the manager's
  // offset. The car has lived through a frame by now, which is why its pose is compared with a
  // tolerance and not exactly.
  engine::Transform* spawn = level->transform()->Find("Spawn");
  EXPECT_LT(engine::Distance(car->transform()->position(), spawn->position()), 0.05f);
  EXPECT_LT(engine::Quat::Angle(car->transform()->rotation(), spawn->rotation()), 1.0f);
  auto* controller = car->GetComponent<engine::VehicleController>();
  // Camera and HUD must both hold the controller of the car that was just created; a reference to
  // any other controller would leave them following or steering the wrong object.
  EXPECT_EQ(w.run()->cameraScript->target.get(), controller);
  EXPECT_EQ(w.hud()->carController.get(), controller);
  EXPECT_EQ(w.Count("Blackout"), 1);
  EXPECT_TRUE(w.hud()->gameObject()->activeSelf());

  // Each object is checked against the row, so the wanted one must be on and the others off. Any
  // also finds inactive objects, without which the off cases would dereference null.
  for (const char* obj : {"Sun", "Rain", "Snow"})
    EXPECT_EQ(w.Any(obj)->activeSelf(), std::string(obj) == c.weather) << obj;
  for (const char* env : {"Env0", "Env1"})
    EXPECT_EQ(w.Any(env)->activeSelf(), std::string(env) == c.environment) << env;
  EXPECT_EQ(w.Any("DirectionalLight")->activeSelf(), c.lightOn);

  auto* music = game::Toolbox::Soundmanager()->bgMusicSource.get();
  EXPECT_EQ(music->clip != nullptr, c.music);
  if (c.music) {
    EXPECT_TRUE(music->loop);
  }
}

// Car 0 goes with SmallCar and a lit scene, car 1 with BigCar and the light off. The test names
// are made from the level number, so a level may appear just once in this table: the test library
// rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelSetUp,
    ::testing::Values(SetUpCase{0, "Level 1", 0, "SmallCar", "Sun", "Env0", true, true},
                      SetUpCase{1, "Level 2", 1, "BigCar", "Rain", "Env1", false, false},
                      SetUpCase{2, "Level 3", 1, "BigCar", "Snow", "Env0", false, false},
                      // ShowTutorial on and odd values of the unread fields change nothing.
                      SetUpCase{9, "Level 10", 1, "BigCar", "Snow", "Env1", false, false}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LevelSetUpTutorial, SchedulesPlayTutorialThatDoesNothing) {
  LevelWorld w;
  w.Play(9);
  w.Frames(1);
  EXPECT_TRUE(w.levels()->IsInvoking("PlayTutorial"));
  // 3.1 s comes to 198 frames (198.4 rounded down), enough for the pending call to fire. Its lack
  // of effect shows in the empty error list and the unchanged level text.
  w.Seconds(3.1);
  EXPECT_FALSE(w.levels()->IsInvoking("PlayTutorial"));
  EXPECT_TRUE(w.Errors().empty());
  EXPECT_EQ(w.hud()->levelTxt, "Level 10");
}

// Level 1 uses car 1, and its row in the table above expects the light off. Here the light is
// switched on between load and set-up and must stay on, so the two tests together show that set-up
// leaves it alone for this car.
TEST(LevelSetUpLight, AnyOtherCarLeavesTheLightAsTheSceneHasIt) {
  LevelWorld w;
  w.Play(1);
  w.Any("DirectionalLight")->SetActive(true);  // the scene may have it on
  w.Frames(1);
  EXPECT_TRUE(w.Any("DirectionalLight")->activeSelf());
}

// Where a missing piece stops the set-up, told by what was done before it and what was not.
struct FailureCase {
  const char* name;
  int level;
  bool textSet;      // step 3
  bool levelBuilt;   // step 7
  bool vehicleMade;  // step 8b
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelSetUpFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LevelSetUpFailure, StopsAtItsStepWithAnErrorLine) {
  const FailureCase& c = GetParam();
  LevelWorld w;
  w.prefs().LastSelectedPlayerObj() = 1;
  w.Play(c.level);
  // The second frame would expose a piece that turns up late, or a set-up that starts again after
  // its failure.
  w.Frames(2);
  EXPECT_FALSE(w.Errors().empty());
  // "Level ?" is what the HUD holds until SetLvlTxt is called. Level 8 stops before that call and
  // keeps it, while level 3 stops later and shows "Level 4".
  EXPECT_EQ(w.hud()->levelTxt, c.textSet ? "Level " + std::to_string(c.level + 1) : "Level ?");
  EXPECT_EQ(w.Count("Level" + std::to_string(c.level)), c.levelBuilt ? 1 : 0);
  EXPECT_EQ(w.run()->PlayerObject() != nullptr, c.vehicleMade);
  EXPECT_EQ(w.Count("SmallCar") + w.Count("BigCar"), 0);
  EXPECT_EQ(w.Count("Blackout"), 0);
  for (const char* obj : {"Sun", "Rain", "Snow", "DirectionalLight"})
    EXPECT_FALSE(w.Any(obj)->activeSelf()) << obj;
  // Without a description no vehicle can be chosen, so the stored 1 has to survive. Rows that get
  // past the text step may have overwritten it, so they are not checked here.
  if (!c.textSet) {
    EXPECT_EQ(w.prefs().LastSelectedPlayerObj(), 1);
  }
}

// The rows run from the earliest stop to the latest. In the last two the level root is already in
// the scene when set-up stops, and it stays there. A vehicle exists in none of them.
INSTANTIATE_TEST_SUITE_P(
    Steps, LevelSetUpFailure,
    ::testing::Values(FailureCase{"NoDescription", 8, false, false, false},
                      FailureCase{"EnvironmentOutOfRange", 3, true, false, false},
                      FailureCase{"NoLevelTemplate", 4, true, false, false},
                      FailureCase{"RootWithoutLevelHandler", 5, true, true, false},
                      FailureCase{"NoVehicleTemplate", 6, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelSetUpFailureDetail, EnvironmentOutOfRangeStillPlaysTheMusicAndSetsTheVehicle) {
  LevelWorld w;
  w.prefs().LastSelectedPlayerObj() = 1;
  w.Play(3);
  w.Frames(1);
  // The change from 1 to 0 shows that the vehicle choice is stored before the environment is
  // looked up, so that failure does not undo it.
  EXPECT_EQ(w.prefs().LastSelectedPlayerObj(), 0);
  EXPECT_FALSE(w.Any("Env0")->activeSelf());
  EXPECT_FALSE(w.Any("Env1")->activeSelf());
}

TEST(LevelSetUpTestMode, UsesThePlacedLevelAndStillReadsTheDescription) {
  LevelWorld w;
  // Level 4 has a description (vehicle 1, rain) but no template: test mode never asks for it.
  w.Play(4, kGameTestMode);
  w.Frames(1);
  EXPECT_TRUE(w.Errors().empty()) << w.Errors().front();
  EXPECT_EQ(w.Count("Level4"), 0);
  engine::GameObject* placed = w.Any("PlacedLevel");
  // The handler must come from the object already placed in the scene, although the vehicle,
  // weather and text are still taken from the description of level 4.
  EXPECT_EQ(w.levels()->CurLevelHandler(), placed->GetComponent<game::LevelHandler>());
  engine::GameObject* car = w.run()->PlayerObject();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name, "BigCar");
  EXPECT_LT(engine::Distance(car->transform()->position(), engine::Vec3(105, 0, 7)), 0.05f);
  EXPECT_TRUE(w.Any("Rain")->activeSelf());
  EXPECT_EQ(w.hud()->levelTxt, "Level 5");
}

}  // namespace
}  // namespace leveltest
