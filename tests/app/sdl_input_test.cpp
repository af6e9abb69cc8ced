// SDL events reach the engine's keys and axes and the UI's pointers and pad buttons, with
// window coordinates scaled to the drawable pixels the canvases are laid out in.
#include "app/sdl_input.h"

#include <gtest/gtest.h>

#include "platform/render/scene/render_scene_types.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_system.h"
#include "tests/support/click_counter.h"
#include "tests/support/headless_world.h"

namespace {

using engine::KeyCode;
using engine::PadButton;
using engine::Vec2;
using game::SurfaceSize;

// The fixture's "Play" button covers drawable pixels x 27..267, y 593..693 (top-left origin) of
// a 1280x720 screen; a HiDPI window of 640x360 has half those coordinates.
constexpr SurfaceSize kHiDpi{640, 360, 1280, 720};

class SdlInputTest : public ::testing::Test {
 protected:
  // Brings up a world with the UI and the render scene, in this order: scene loaded, screen size
  // set, one frame stepped so that the canvas is laid out at 1280x720, and only then the input
  // under test. A failed ASSERT here keeps the test body from running on a half-built fixture.
  void SetUp() override {
    vhtest::HeadlessWorld::Options o;
    o.assetsDir = std::string(VH_FIXTURES_DIR) + "/render";
    o.registerTypes = [] {
      engine::RegisterRenderSceneTypes();
      vhtest::ClickCounter::Register();
    };
    o.installSystems = [](engine::Engine& e) {
      engine::UiSystem::Install(e);
      engine::InstallRenderScene(e);
    };
    world = std::make_unique<vhtest::HeadlessWorld>(o);
    ASSERT_TRUE(world->LoadScene(0));
    ui().SetScreenSize({1280, 720});
    world->StepFrames(1);
    input = std::make_unique<game::SdlInput>(world->engine(), false);
  }
  engine::UiSystem& ui() { return *world->engine().GetSystem<engine::UiSystem>(); }
  int clicks() { return world->Find("Canvas")->GetComponent<vhtest::ClickCounter>()->count; }

  // Sends one key event straight to Handle, without SDL's queue. Key state is read after a stepped
  // frame, because a press is an edge that lasts for one frame.
  void Key(SDL_Scancode sc, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    input->Handle(e, kHiDpi);
  }
  // Takes window coordinates, which Handle doubles for kHiDpi. Motion and button events live in
  // different members of SDL's event union, so each fills its own. `which` names the mouse;
  // SDL_TOUCH_MOUSEID marks an event SDL made up from a touch.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    input->Handle(e, kHiDpi);
  }
  // Unlike the mouse, a finger's position is a fraction of the window from 0 to 1, and its id is
  // SDL's, not the UI's pointer id.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    input->Handle(e, kHiDpi);
  }
  void PadButtonEvent(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(b);
    input->Handle(e, kHiDpi);
  }
  // `v` is SDL's raw value: -32768..32767 for a stick, 0..32767 for a trigger.
  void PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis a, Sint16 v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = v;
    input->Handle(e, kHiDpi);
  }
  // In a removal event `which` is the pad's instance id, the same number its button and axis
  // events carry.
  void RemovePad(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    input->Handle(e, kHiDpi);
  }
  bool Held(KeyCode k) { return world->engine().input().GetKey(k); }

  std::unique_ptr<vhtest::HeadlessWorld> world;
  // Declared after the world so that it is destroyed first: it was built on that world's engine.
  std::unique_ptr<game::SdlInput> input;
};

TEST(SdlInputMapping, ScancodesMapToTheGamesKeys) {
  struct Case {
    SDL_Scancode sc;
    KeyCode key;
  };
  // Several keys may share one meaning (both Enter keys, Escape and the back key), and keys the
  // game does not use give None. SDL numbers 1 to 9 first and 0 after them, so 0 needs its own
  // row: an offset counted from 0 would be wrong.
  const Case cases[] = {
      {SDL_SCANCODE_A, KeyCode::A},
      {SDL_SCANCODE_W, KeyCode::W},
      {SDL_SCANCODE_Z, KeyCode::Z},
      {SDL_SCANCODE_1, KeyCode::Alpha1},
      {SDL_SCANCODE_9, KeyCode::Alpha9},
      {SDL_SCANCODE_0, KeyCode::Alpha0},
      {SDL_SCANCODE_F1, KeyCode::F1},
      {SDL_SCANCODE_F12, KeyCode::F12},
      {SDL_SCANCODE_SPACE, KeyCode::Space},
      {SDL_SCANCODE_RETURN, KeyCode::Return},
      {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
      {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
      {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
      {SDL_SCANCODE_UP, KeyCode::UpArrow},
      {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
      {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
      {SDL_SCANCODE_DELETE, KeyCode::Delete},
      {SDL_SCANCODE_CAPSLOCK, KeyCode::None},
      {SDL_SCANCODE_F13, KeyCode::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::KeyFromScancode(c.sc), c.key) << SDL_GetScancodeName(c.sc);
  EXPECT_EQ(game::PadButtonFromSdl(SDL_CONTROLLER_BUTTON_A), PadButton::A);
  EXPECT_EQ(game::PadButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_LEFT), PadButton::DPadLeft);
  EXPECT_EQ(game::PadButtonFromSdl(SDL_CONTROLLER_BUTTON_START), PadButton::Start);
  EXPECT_EQ(game::PadButtonFromSdl(SDL_CONTROLLER_BUTTON_MISC1), PadButton::None);
}

TEST(SdlInputMapping, PointersScaleFromWindowToDrawablePixels) {
  struct Case {
    SurfaceSize s;
    Vec2 window, drawable;
  };
  // Each axis has its own factor: 1000x500 shown on 1500x1000 scales x by 1.5 and y by 2, so (10,
  // 10) becomes (15, 20). A window size of zero would mean a division by zero, so there the point
  // passes unscaled.
  const Case cases[] = {
      {{1280, 720, 1280, 720}, {100, 50}, {100, 50}},
      {{640, 360, 1280, 720}, {100, 50}, {200, 100}},  // HiDPI, twice the pixels
      {{1000, 500, 1500, 1000}, {10, 10}, {15, 20}},   // unequal scales
      {{0, 0, 1280, 720}, {7, 7}, {7, 7}},             // a window not sized yet
  };
  for (const Case& c : cases) {
    Vec2 p = game::WindowToDrawable(c.window, c.s);
    EXPECT_FLOAT_EQ(p.x, c.drawable.x);
    EXPECT_FLOAT_EQ(p.y, c.drawable.y);
  }
  // A touch is scaled by the drawable size alone: 0.25 * 1280 = 320 and 0.5 * 720 = 360.
  Vec2 t = game::TouchToDrawable({0.25f, 0.5f}, kHiDpi);
  EXPECT_FLOAT_EQ(t.x, 320);
  EXPECT_FLOAT_EQ(t.y, 360);
}

TEST_F(SdlInputTest, KeysReachTheInputAndRepeatsAndFullscreenKeysDoNot) {
  int toggles = 0;
  input->onToggleFullscreen = [&] { ++toggles; };
  Key(SDL_SCANCODE_W, true);
  Key(SDL_SCANCODE_W, true, KMOD_NONE, true);  // auto-repeat
  world->StepFrames(1);
  EXPECT_TRUE(Held(KeyCode::W));
  // GetKeyDown is true only in the frame the press arrives in, GetKey for as long as the key is
  // down.
  EXPECT_TRUE(world->engine().input().GetKeyDown(KeyCode::W));
  world->StepFrames(1);
  EXPECT_FALSE(world->engine().input().GetKeyDown(KeyCode::W));  // a repeat is no new press
  Key(SDL_SCANCODE_W, false);
  world->StepFrames(1);
  EXPECT_FALSE(Held(KeyCode::W));

  // F11 and Alt+Enter each toggle once, which makes 2. The callback has run by the time Handle
  // returns or the next frame ends.
  Key(SDL_SCANCODE_F11, true);
  Key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  world->StepFrames(1);
  EXPECT_EQ(toggles, 2);
  EXPECT_FALSE(Held(KeyCode::Return));  // Alt+Enter is not Enter
  // Without Alt the same scancode is an ordinary key again, and the toggle count stays where it
  // was.
  Key(SDL_SCANCODE_RETURN, true);
  world->StepFrames(1);
  EXPECT_TRUE(Held(KeyCode::Return));
  EXPECT_EQ(toggles, 2);
}

TEST_F(SdlInputTest, AMouseClickOnTheButtonOfAHiDpiWindowFiresItsOnClick) {
  // (70, 320) in the window is (140, 640) in drawable pixels, inside the button. The release one
  // window pixel away lands on (142, 642), still inside, so it counts as a click.
  Mouse(SDL_MOUSEMOTION, 70, 320);
  Mouse(SDL_MOUSEBUTTONDOWN, 70, 320);
  EXPECT_TRUE(ui().events().IsHeld(engine::EventSystem::kMousePointer));
  Mouse(SDL_MOUSEBUTTONUP, 71, 321);
  EXPECT_EQ(clicks(), 1);

  // In window pixels (not doubled) the same point misses the button.
  ui().SetScreenSize({640, 360});
  // Handle still doubles the point to (140, 640), but the screen is now only 360 pixels high, so
  // it falls outside the canvas altogether.
  Mouse(SDL_MOUSEBUTTONDOWN, 70, 320);
  Mouse(SDL_MOUSEBUTTONUP, 70, 320);
  ui().SetScreenSize({1280, 720});
  Mouse(SDL_MOUSEBUTTONDOWN, 600, 100);  // far off the button
  Mouse(SDL_MOUSEBUTTONUP, 600, 100);
  EXPECT_EQ(clicks(), 1);

  // Released off the button: no click. SDL's mouse copies of touches are not a second pointer.
  Mouse(SDL_MOUSEBUTTONDOWN, 70, 320);
  Mouse(SDL_MOUSEBUTTONUP, 600, 100);
  // This pair would be a full click on the button if it came from a real mouse, so the unchanged
  // count shows that it was ignored.
  Mouse(SDL_MOUSEBUTTONDOWN, 70, 320, SDL_TOUCH_MOUSEID);
  Mouse(SDL_MOUSEBUTTONUP, 70, 320, SDL_TOUCH_MOUSEID);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(SdlInputTest, EachFingerIsItsOwnPointer) {
  // Fractions of the window: the button's middle is at (0.115, 0.89).
  Finger(SDL_FINGERDOWN, 101, 0.115f, 0.89f);
  // The first finger lands on about (147, 641), on the button, and this one on (1024, 144), away
  // from it. Pointer ids are handed out from 0 in order of touch, whatever SDL's finger ids are.
  Finger(SDL_FINGERDOWN, 202, 0.8f, 0.2f);
  EXPECT_EQ(input->fingerCount(), 2);
  EXPECT_TRUE(ui().events().IsHeld(0));
  EXPECT_TRUE(ui().events().IsHeld(1));
  Finger(SDL_FINGERUP, 202, 0.8f, 0.2f);
  EXPECT_TRUE(ui().events().IsHeld(0));  // the other finger still holds the button
  EXPECT_EQ(clicks(), 0);
  // The finger slides to about (154, 648), still on the button, so lifting it there clicks.
  Finger(SDL_FINGERMOTION, 101, 0.12f, 0.9f);
  Finger(SDL_FINGERUP, 101, 0.12f, 0.9f);
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(input->fingerCount(), 0);
  // A freed pointer id is used again by the next finger.
  Finger(SDL_FINGERDOWN, 303, 0.5f, 0.5f);
  EXPECT_TRUE(ui().events().IsHeld(0));
}

TEST_F(SdlInputTest, ControllersFeedPadButtonsAndTheStickAxes) {
  // Button state is kept per pad and the UI sees a button as held while at least one pad holds it,
  // so the release from pad 7 alone changes nothing.
  PadButtonEvent(7, SDL_CONTROLLER_BUTTON_A, true);
  PadButtonEvent(8, SDL_CONTROLLER_BUTTON_A, true);
  PadButtonEvent(7, SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_TRUE(ui().GetPadButton(PadButton::A));  // the second pad still holds it
  // A trigger is an axis in SDL, but pulled far enough (here about 0.92 of its travel) it also
  // counts as a pad button.
  PadAxis(8, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  EXPECT_TRUE(ui().GetPadButton(PadButton::RightTrigger));

  // 2000 of 32767 is about 0.06, inside the dead zone, so the axis reads exactly 0.
  PadAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 2000);  // a resting stick's drift
  EXPECT_FLOAT_EQ(world->engine().input().GetAxis("Horizontal"), 0);
  // SDL's negative range goes one step further than its positive one; the axis must still end at
  // exactly -1.
  PadAxis(7, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_FLOAT_EQ(world->engine().input().GetAxis("Horizontal"), -1);
  // SDL's stick values grow downwards, so the sign is turned round to make forward positive.
  PadAxis(8, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward
  EXPECT_FLOAT_EQ(world->engine().input().GetAxis("Vertical"), 1);

  // Unplugging lets go of what that pad held.
  RemovePad(8);
  // No release events come first: the removal alone has to clear pad 8's button, trigger and
  // stick. Pad 7's stick stays at -1, as it belongs to a pad that is still there.
  EXPECT_FALSE(ui().GetPadButton(PadButton::A));
  EXPECT_FALSE(ui().GetPadButton(PadButton::RightTrigger));
  EXPECT_FLOAT_EQ(world->engine().input().GetAxis("Vertical"), 0);
  EXPECT_FLOAT_EQ(world->engine().input().GetAxis("Horizontal"), -1);
  EXPECT_EQ(input->controllerCount(), 1u);
}

TEST_F(SdlInputTest, ReleaseAllLetsGoOfKeysPointersButtonsAndSticks) {
  Key(SDL_SCANCODE_D, true);
  Mouse(SDL_MOUSEBUTTONDOWN, 70, 320);
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  PadButtonEvent(1, SDL_CONTROLLER_BUTTON_B, true);
  PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  world->StepFrames(1);
  // One input of each kind is held at this point, the mouse right on the button, where an ordinary
  // release would have clicked it.
  input->ReleaseAll();
  world->StepFrames(1);
  EXPECT_FALSE(Held(KeyCode::D));
  EXPECT_EQ(ui().events().heldCount(), 0);
  EXPECT_FALSE(ui().GetPadButton(PadButton::B));
  EXPECT_FLOAT_EQ(world->engine().input().GetAxis("Horizontal"), 0);
  EXPECT_EQ(clicks(), 0);  // a cancelled press is no click
  // Keys pressed after the release work as before.
  Key(SDL_SCANCODE_D, true);
  // D never got a key-up event, so this press only registers because ReleaseAll forgot the earlier
  // one.
  world->StepFrames(1);
  EXPECT_TRUE(Held(KeyCode::D));
}

}  // namespace
