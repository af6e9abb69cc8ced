// A game controller drives the HUD: its triggers are analog pedals, the game's knocks and
// outcomes ask it to rumble, and a mapping database beside the assets or in the config folder
// teaches SDL new pads.
#include <gtest/gtest.h>

#include <fstream>

#include "app/sdl_input.h"
#include "platform/engine/engine.h"
#include "platform/physics/collision.h"
#include "tests/hud/hud_world.h"

namespace {

namespace fs = std::filesystem;
using engine::DrivingInputs;

SDL_Event Axis(Uint8 axis, float value, SDL_JoystickID pad = 7) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = axis;
  e.caxis.value = static_cast<Sint16>(value * 32767);
  return e;
}

TEST(ControllerPedals, ATriggerPressesItsPedalAsFarAsItGoes) {
  struct Case {
    Uint8 axis;
    float trigger;
    float accel, brake;
  };
  // Small values are cut to zero, but what lies above the cut is not shifted down: 0.03 gives 0,
  // while 0.25 still gives 0.25. Each trigger must also leave the other pedal at 0.
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f, 0.5f, 0},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f, 1.0f, 0},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.03f, 0, 0},  // resting short of its stop: released
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.5f, 0, 0.5f},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.25f, 0, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.axis) + " at " + std::to_string(c.trigger));
    // A fresh world and input for each case keep one trigger's state out of the next; the pedal
    // values themselves are statics that outlive both.
    hudtest::HudWorld w;
    w.Frames(1);
    game::SdlInput input(w.eng(), false);
    input.Handle(Axis(c.axis, c.trigger), {});
    // In steps of a fifth even a full press arrives after five frames, so ten are enough for every
    // case.
    w.Frames(10);  // the throttle eases in by a fifth per frame
    EXPECT_NEAR(DrivingInputs::accelVal, c.accel, 1e-3);
    EXPECT_NEAR(DrivingInputs::brakeVal, c.brake, 1e-3);
    input.Handle(Axis(c.axis, 0), {});
    w.Frames(10);
    EXPECT_NEAR(DrivingInputs::accelVal, 0, 1e-3) << "let go, the pedal comes up";
    EXPECT_NEAR(DrivingInputs::brakeVal, 0, 1e-3);
  }
}

TEST(ControllerPedals, TheDeeperTriggerOfTwoPadsCountsAndTheKeyboardStillGivesFullThrottle) {
  hudtest::HudWorld w;
  w.Frames(1);
  game::SdlInput input(w.eng(), false);
  // Two pads with different ids press the same pedal. The result is the larger value, 0.7, and not
  // the sum, which would be 1.1.
  input.Handle(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f, 1), {});
  input.Handle(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.7f, 2), {});
  w.Frames(10);
  EXPECT_NEAR(DrivingInputs::accelVal, 0.7f, 2e-3);
  // Both triggers go back to zero first, so the full throttle checked below can only come from the
  // W key.
  input.Handle(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, 1), {});
  input.Handle(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, 2), {});
  w.w().HoldKey(engine::KeyCode::W);
  w.Frames(10);
  EXPECT_NEAR(DrivingInputs::accelVal, 1, 1e-3);
}

TEST(ControllerRumble, KnocksAndOutcomesAskForIt) {
  hudtest::HudWorld w;
  w.Frames(1);
  engine::Input& in = w.eng().input();
  // Taking a request also clears it. This drops whatever the first frame may have asked for, so
  // that each check below sees only the request of the call before it.
  in.TakeRumble();
  engine::Collision soft, hard;
  // The two speeds lie on either side of the knock threshold: 0.2 asks for nothing, 3 asks for
  // strength 0.5.
  soft.relativeSpeed = 0.2f;
  hard.relativeSpeed = 3;
  w.car()->OnCollisionEnter(soft);
  EXPECT_EQ(in.TakeRumble().strength, 0) << "a touch is no knock";
  w.car()->OnCollisionEnter(hard);
  EXPECT_NEAR(in.TakeRumble().strength, 0.5f, 1e-5);
  w.run()->LevelFailHandling();
  engine::Input::RumbleRequest fail = in.TakeRumble();
  EXPECT_EQ(fail.strength, game::GameplayScript::kFailRumble);
  EXPECT_GT(fail.seconds, 0);
  EXPECT_EQ(in.TakeRumble().strength, 0) << "taken once";
}

TEST(ControllerMappings, TheDatabaseBesideTheAssetsAndInTheConfigFolderIsRead) {
  const fs::path dir = fs::temp_directory_path() / "vh-controller-db";
  fs::remove_all(dir);
  fs::create_directories(dir / "assets");
  fs::create_directories(dir / "config");
  // Two made-up pads, one line each, in the database's own format.
  std::ofstream(dir / "assets" / "gamecontrollerdb.txt")
      << "# test pads\n"
         "03000000aaaa00000100000000000000,Vornhallow Test Pad,a:b0,b:b1,x:b2,y:b3,"
         "leftx:a0,lefty:a1,lefttrigger:a2,righttrigger:a5,platform:Linux,\n";
  std::ofstream(dir / "config" / "gamecontrollerdb.txt")
      << "03000000bbbb00000100000000000000,Vornhallow Second Pad,a:b0,b:b1,platform:Linux,\n";
  // SDL keeps the mappings in its game controller subsystem, so it has to be up before they are
  // loaded and stay up until the lookup below is done.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  engine::Log log;
  std::vector<std::string> lines;
  log.AddSink([&](const engine::LogLine& l) { lines.push_back(l.text); });
  const auto files = game::ControllerMappingFiles(dir / "assets", dir / "config");
  // One pad in each of the two files makes 2; the line starting with # adds none.
  EXPECT_EQ(game::LoadControllerMappings(files, log), 2);
  // Asks SDL itself for the pad that only the config folder's file describes, which proves that
  // the second file reached it too. SDL returns null for a GUID it has no mapping for, and
  // otherwise a string the caller must release with SDL_free.
  char* mapping = SDL_GameControllerMappingForGUID(
      SDL_JoystickGetGUIDFromString("03000000bbbb00000100000000000000"));
  ASSERT_NE(mapping, nullptr);
  EXPECT_NE(std::string(mapping).find("Vornhallow Second Pad"), std::string::npos);
  SDL_free(mapping);
  EXPECT_EQ(lines.size(), 2u);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  fs::remove_all(dir);
}

}  // namespace
