// SDL events (made by hand; no window) reaching the widgets.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/input_field.h"
#include "platform/ui/ui_sdl_input.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// A `which` of 0 stands for a real mouse; pass SDL_TOUCH_MOUSEID for the copy SDL makes of a
// touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
// points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlInputTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    input = std::make_unique<UiSdlInput>(*ui);
    input->SetSizes(960, 540, 1920, 1080);  // a HiDPI window: two pixels per point
  }
  std::unique_ptr<UiSdlInput> input;
};

TEST_F(SdlInputTest, MouseUsesDrawablePixelsAndTouchSynthesisedMouseIsSkipped) {
  auto* b = MakeButton("b", {0, 0}, {200, 100});
  // Window point (480, 270) doubles to pixel (960, 540), the centre of the screen and of the
  // button.
  ASSERT_TRUE(input->Handle(Mouse(SDL_MOUSEBUTTONDOWN, 480, 270)));
  input->Handle(Mouse(SDL_MOUSEBUTTONUP, 480, 270));
  EXPECT_EQ(b->clicks, 1);
  input->Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));  // window point 100 is pixel 200
  input->Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 100));
  EXPECT_EQ(b->clicks, 1);

  // A tap arrives as a finger and as a mouse copy of it: one press.
  input->Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  EXPECT_FALSE(input->Handle(Mouse(SDL_MOUSEBUTTONDOWN, 480, 270, SDL_TOUCH_MOUSEID)));
  // The reverse copy, a finger made from the mouse, is refused too. Both copies return false and
  // add no press, so the totals below are one mouse click plus one tap.
  EXPECT_FALSE(input->Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
  input->Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  EXPECT_EQ(b->downs, 2);
  EXPECT_EQ(b->clicks, 2);
}

TEST_F(SdlInputTest, FingersAreSeparatePointersAndFocusLossLetsGoOfThem) {
  auto* gas = MakeButton("gas", {700, -300}, {200, 200});
  auto* brake = MakeButton("brake", {-700, -300}, {200, 200});
  Vec2 g = CenterOf(gas->go), k = CenterOf(brake->go);
  // Cut to 32 bits, this id and the next would become 0 and 1. They must stay distinct pointers
  // and still match their own releases.
  const SDL_FingerID big = 1LL << 40;  // SDL ids are not small numbers
  // Dividing by the drawable size turns the button's pixel position back into the fraction SDL
  // would send.
  input->Handle(Finger(SDL_FINGERDOWN, big, g.x / 1920, g.y / 1080));
  input->Handle(Finger(SDL_FINGERDOWN, big + 1, k.x / 1920, k.y / 1080));
  input->Handle(Finger(SDL_FINGERUP, big + 1, k.x / 1920, k.y / 1080));
  EXPECT_EQ(brake->clicks, 1);
  EXPECT_EQ(gas->button->currentState(), SelectionState::Pressed);

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input->Handle(focus);
  EXPECT_EQ(gas->ups, 1);
  // The finger was still over the button, yet losing the focus must not count as a click.
  EXPECT_EQ(gas->clicks, 0);
  input->Handle(Finger(SDL_FINGERUP, big, g.x / 1920, g.y / 1080));  // the late lift: nothing
  EXPECT_EQ(gas->ups, 1);
}

TEST_F(SdlInputTest, TypedTextReachesTheFocusedField) {
  GameObject* go = Rect("name", {0, 0}, {600, 80});
  go->AddComponent<Image>();
  auto* field = go->AddComponent<InputField>();
  // The click at the field's centre gives it the focus; the text event itself carries no position.
  input->Handle(Mouse(SDL_MOUSEBUTTONDOWN, 480, 270));
  input->Handle(Mouse(SDL_MOUSEBUTTONUP, 480, 270));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "Ada");
  input->Handle(text);
  EXPECT_EQ(field->text, "Ada");

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  EXPECT_FALSE(input->Handle(key)) << "the first press is the engine's key";
  // Repeats of a held key are handled here, unlike the first press. Two of them take "a" and then
  // "d", leaving "A".
  key.key.repeat = 1;
  input->Handle(key);
  input->Handle(key);
  EXPECT_EQ(field->text, "A");
}

}  // namespace
