/*
 * Runs the vehicle components inside a scene, where a controller on a game object reads the shared
 * driving inputs and passes results on to the transform, lights, effects, audio sources and
 * contact callbacks. The tests set inputs or call an operation, let frames run, then look at those
 * scene objects. Several results appear only after a frame, so the count given to Frames is part
 * of what is checked. The inputs are statics shared by the whole process, which is why the fixture
 * sets them before a test starts.
 */
#include <gtest/gtest.h>

#include "../physics/scene_fixture.h"
#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_engine_system.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/driving_inputs.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace engine::physicstest {
namespace {

class VehicleComponentsTest : public SceneTest {
 protected:
  // The inputs are cleared before the scene gets its objects, so no car starts with a pedal held.
  // The ground box is 1 high and centred at y = -0.5, which puts its top at y = 0. Centred at z =
  // 100 and 300 long, it runs from -50 to 250, leaving most of the road ahead of a car at the
  // origin.
  void SetUp() override {
    SceneTest::SetUp();
    DrivingInputs::accelVal = DrivingInputs::brakeVal = 0;
    DrivingInputs::handBrakeVal = DrivingInputs::turnVal = 0;
    GameObject* g = Object("Ground", {0, -0.5f, 100}, "Ground");
    Box(g, {60, 1, 300});
  }
  void TearDown() override {
    DrivingInputs::accelVal = DrivingInputs::brakeVal = 0;
    SceneTest::TearDown();
  }
  // The default position is 0.3 above the ground's top, so a new car first has to settle. Tests
  // that need it at rest run frames before they measure.
  VehicleController* Car(Vec3 at = {0, 0.3f, 0}) {
    GameObject* car = Object("Car", at, "Player");
    return car->AddComponent<VehicleController>();
  }
};

TEST_F(VehicleComponentsTest, DrivesOnTheSharedInputsAndItsObjectFollows) {
  VehicleController* car = Car();
  Frames(50);
  ASSERT_NE(car->model(), nullptr);
  EXPECT_NEAR(car->transform()->position().z, 0.0f, 0.05f);
  DrivingInputs::accelVal = 1;
  Frames(150);
  EXPECT_GT(car->CurrentSpeed(), 30.0f);
  EXPECT_GT(car->transform()->position().z, 10.0f);
  // The accelerator stays at 1 from here on, so coming to a stop shows that the input is being
  // ignored.
  car->canControl = false;
  Frames(250);
  EXPECT_LT(car->CurrentSpeed(), 1.0f);  // stood on its handbrake
}

// The trigger covers z = 13 to 17 and the cone begins at 29.5, so a car driving along +z must meet
// them in that order. Finding the obstacle directly after the finish also shows that the finish
// was not reported twice in between.
TEST_F(VehicleComponentsTest, ObstacleAndFinishReachTheCarsBehavioursOnce) {
  GameObject* finish = Object("Finish", {0, 1, 15}, "finish");
  Box(finish, {8, 2, 4}, true);
  GameObject* cone = Object("Cone", {0, 0.5f, 30}, "Obstacle");
  Box(cone, {6, 1, 1});
  VehicleController* car = Car();
  auto* log = car->gameObject()->AddComponent<ContactLog>();
  DrivingInputs::accelVal = 1;
  Frames(300);
  std::vector<std::string> contacts;
  for (const std::string& s : log->seen) {
    if (s != "Collision:Ground") contacts.push_back(s);  // rolling on: not counted here
  }
  // This has to be an ASSERT, because the next lines index the vector and would read past its end
  // if a contact were absent.
  ASSERT_GE(contacts.size(), 2u);
  EXPECT_EQ(contacts[0], "Trigger:finish");
  EXPECT_EQ(contacts[1], "Collision:Obstacle");
}

TEST_F(VehicleComponentsTest, OperationsOfTheGame) {
  VehicleController* car = Car();
  Frames(10);
  // Values outside 10 to 400 are moved to the nearer limit. Setting 160 afterwards gives a base
  // well inside the range, so sports mode's extra 25 shows in full as 185.
  car->SetTopSpeed(5);
  EXPECT_EQ(car->TopSpeed(), 10.0f);
  car->SetTopSpeed(500);
  EXPECT_EQ(car->TopSpeed(), 400.0f);
  car->SetTopSpeed(160);
  auto* idle = car->gameObject()->AddComponent<AudioSource>();
  car->engineSoundIdle = idle;
  // The clip holds no samples because the test compares only which clip is assigned and plays
  // nothing.
  auto clip = AudioClip::FromPcm(std::make_shared<audio::AudioClip>(), "sports-idle");
  car->SetSportsMode(true, {clip, clip, clip, clip});
  EXPECT_EQ(car->TopSpeed(), 185.0f);
  EXPECT_EQ(idle->clip, clip);
  EXPECT_TRUE(car->SportsModeFirstUse());
  car->SetSportsMode(false);
  EXPECT_EQ(car->TopSpeed(), 160.0f);

  // The request is a flag that stays up until the next frame consumes it, so it must be read
  // before Frames runs.
  car->RequestRepair();
  EXPECT_TRUE(car->repairNow());
  Frames(1);
  EXPECT_FALSE(car->repairNow());

  // The height is checked twice: right after the call, when the transform must already have moved,
  // and after a frame, when a body left at the old place would have pulled it back.
  Vec3 before = car->transform()->position();
  car->ResetVehicle();
  EXPECT_NEAR(car->transform()->position().y, before.y + 3, 1e-3f);  // at once
  Frames(1);
  EXPECT_NEAR(car->transform()->position().y, before.y + 3, 0.05f);  // and the body agrees
}

TEST_F(VehicleComponentsTest, SportsOffBeforeEverOnKeepsTheEngineSoundsPlaying) {
  audio::AudioEngineSystem::Install(*eng);
  VehicleController* car = Car();
  Frames(2);
  auto* idle = car->gameObject()->AddComponent<AudioSource>();
  car->engineSoundIdle = idle;
  auto pcm = std::make_shared<audio::AudioClip>();
  pcm->sampleRate = 8000;
  pcm->channels = 1;
  pcm->samples.assign(16000, 0.1f);  // two seconds
  auto normal = AudioClip::FromPcm(pcm, "normal-idle");
  auto other = AudioClip::FromPcm(pcm, "other-idle");
  idle->clip = normal;
  idle->loop = true;
  idle->Play();
  // Starting from the middle of the clip makes a restart visible, since the time would drop back
  // towards 0.
  idle->set_time(1.0f);
  float played = idle->time();
  ASSERT_GT(played, 0.5f);
  car->SetSportsMode(false, {other, other, other, other});
  EXPECT_EQ(idle->clip, normal) << "the clips stay";
  EXPECT_GE(idle->time(), played) << "the playing engine is not started over";
  EXPECT_TRUE(idle->isPlaying());
  EXPECT_FALSE(car->SportsModeFirstUse());

  car->SetSportsMode(true, {other, other, other, other});
  EXPECT_EQ(idle->clip, other) << "switching on swaps them";
  car->SetSportsMode(false, {normal, normal, normal, normal});
  EXPECT_EQ(idle->clip, normal) << "and switching off after that swaps them back";
}

TEST_F(VehicleComponentsTest, SportsEffectsFollowTheMode) {
  VehicleController* car = Car();
  GameObject* turbo = Object("Turbo", {}, "Untagged", car->gameObject());
  turbo->SetActive(false);
  // The effect object begins inactive, and each mode change gets a frame before the check because
  // the controller updates the object during a frame.
  car->turboEffect = turbo;
  Frames(2);
  car->SetSportsMode(true);
  Frames(1);
  EXPECT_TRUE(turbo->activeSelf());
  car->SetSportsMode(false);
  Frames(1);
  EXPECT_FALSE(turbo->activeSelf());
}

TEST_F(VehicleComponentsTest, LightsFollowTheSwitchTheBrakeAndTheGear) {
  VehicleController* car = Car();
  GameObject* head = Object("HeadLights", {}, "Untagged", car->gameObject());
  GameObject* brake = Object("BrakeLights", {}, "Untagged", car->gameObject());
  GameObject* reverse = Object("ReverseLights", {}, "Untagged", car->gameObject());
  car->headLights = head;
  car->brakeLights = brake;
  car->reverseLights = reverse;
  Frames(30);
  // Packs the three lights into one string in the order head, brake, reverse, with a dash for an
  // unlit one. \"HB-\" means head and brake lights on, reversing lights off.
  auto lit = [&] {
    return std::string(head->activeSelf() ? "H" : "-") + (brake->activeSelf() ? "B" : "-") +
           (reverse->activeSelf() ? "R" : "-");
  };
  EXPECT_EQ(lit(), "---");
  car->SetHeadLights(true);
  Frames(1);
  EXPECT_EQ(lit(), "H--");
  // Rolling forward, then the brake pedal: brake lights until the box goes into reverse; from
  // then on that pedal drives backwards and only the reversing lights show.
  DrivingInputs::accelVal = 1;
  Frames(60);
  EXPECT_EQ(lit(), "H--");
  DrivingInputs::accelVal = 0;
  DrivingInputs::brakeVal = 1;
  // Two frames are far too few to stop the car, so the pedal still counts as a brake here. The 400
  // that follow give it time to stop and engage reverse.
  Frames(2);
  EXPECT_EQ(lit(), "HB-");
  Frames(400);
  ASSERT_TRUE(car->model()->InReverse());
  EXPECT_EQ(lit(), "H-R");
  // The accelerator brakes a reversing car: brake and reversing lights together.
  DrivingInputs::brakeVal = 0;
  DrivingInputs::accelVal = 1;
  Frames(2);
  EXPECT_EQ(lit(), "HBR");
  car->SetHeadLights(false);
  Frames(1);
  EXPECT_EQ(lit()[0], '-');
}

TEST_F(VehicleComponentsTest, CameraFollowsItsTargetAndSwitchesViews) {
  VehicleController* car = Car();
  GameObject* camObj = Object("Camera", {0, 50, 0});
  auto* cam = camObj->AddComponent<VehicleCamera>();
  // The flags are in CameraMode order: chase, far chase, top-down, cockpit, orbit. With the second
  // and fourth off, NextView goes from chase to top-down to orbit and wraps to chase.
  cam->settings.enabled = {true, false, true, false, true};
  Frames(1);
  cam->SetTarget(car);
  Frames(2);
  Vec3 p = camObj->transform()->position();
  EXPECT_LT(p.z, car->transform()->position().z - 3);  // behind the car
  EXPECT_GT(p.y, 1.0f);
  using M = vehicle::CameraMode;
  EXPECT_EQ(cam->mode(), M::Chase);
  cam->NextView();
  EXPECT_EQ(cam->mode(), M::TopDown);
  cam->NextView();
  EXPECT_EQ(cam->mode(), M::Orbit);
  cam->NextView();
  EXPECT_EQ(cam->mode(), M::Chase);
}

}  // namespace
}  // namespace engine::physicstest

namespace engine::physicstest {
namespace {

// Sources 0 to 3 serve low, medium, high and idle, so index 3 is the idle sound throughout. As
// playOnAwake is off and the test never calls Play, a playing idle source must have been started
// by the controller.
TEST_F(VehicleComponentsTest, EngineSoundsFollowTheEngine) {
  audio::AudioEngineSystem::Install(*eng);
  VehicleController* car = Car();
  auto pcm = std::make_shared<audio::AudioClip>();
  pcm->sampleRate = 8000;
  pcm->channels = 1;
  pcm->samples.assign(8000, 0.1f);
  auto clip = AudioClip::FromPcm(pcm, "engine");
  AudioSource* sources[4];
  for (AudioSource*& s : sources) {
    s = car->gameObject()->AddComponent<AudioSource>();
    s->clip = clip;
    s->playOnAwake = false;
  }
  car->engineSoundLow = sources[0];
  car->engineSoundMedium = sources[1];
  car->engineSoundHigh = sources[2];
  car->engineSoundIdle = sources[3];
  Frames(50);
  EXPECT_TRUE(sources[3]->isPlaying());
  EXPECT_NEAR(sources[3]->volume, 1.0f, 1e-3f);  // standing: all idle
  EXPECT_EQ(sources[2]->volume, 0.0f);
  float idlePitch = sources[3]->pitch;
  DrivingInputs::accelVal = 1;
  Frames(100);
  // Low and medium are summed because the engine speed after 100 frames depends on the gear and
  // may lie between the two bands.
  EXPECT_GT(sources[1]->volume + sources[0]->volume, 0.3f);
  EXPECT_LT(sources[3]->volume, 0.5f);
  EXPECT_GT(sources[3]->pitch, idlePitch);
}

}  // namespace
}  // namespace engine::physicstest
