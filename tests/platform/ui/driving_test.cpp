// The touch and key controls a driver uses: the steering wheel and hotkeys.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/input_field.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Sets up a wheel whose axis value is its angle divided by 180, with clockwise turns positive. The
// tests drive it with pointer events placed by angle and read back both the angle and the input
// axis.
class WheelTest : public UiTest {
 protected:
  // The base set-up must come first, because the widgets are built on the engine and canvas it
  // provides. The centre is taken last, once the wheel has been placed.
  void SetUp() override {
    UiTest::SetUp();
    go = Rect("wheel", {-600, -250}, {300, 300});
    go->AddComponent<Image>();
    wheel = go->AddComponent<SteeringWheel>();
    wheel->maximumSteeringAngle = 180;
    wheel->wheelReleasedSpeed = 360;
    center = CenterOf(go);
  }
  /// A point on a circle round the wheel, `deg` counter-clockwise from the right.
  Vec2 At(float deg) {
    float r = deg * kDeg2Rad;
    // Screen y grows downwards, so the sine is negated to make positive degrees go
    // counter-clockwise: At(90) lies 100 pixels above the centre.
    return center + Vec2{100 * std::cos(r), -100 * std::sin(r)};
  }
  /// Drags from `from` to `to` degrees (counter-clockwise positive) in 10-degree steps.
  void Drag(int id, float from, float to) {
    // Small steps make the direction of turning plain, which one jump of half a circle would not.
    // The first move is one step past `from`, where the finger is taken to be already: 90 to 0
    // sends 80, 70 and so on down to 0. The two angles must differ by a multiple of 10 for the
    // drag to end exactly on `to`.
    float step = to > from ? 10.0f : -10.0f;
    for (float a = from + step; (step > 0 ? a <= to : a >= to); a += step)
      ui->events().PointerMove(id, At(a));
  }
  float Axis() { return eng->input().GetAxis("Horizontal"); }
  GameObject* go = nullptr;
  SteeringWheel* wheel = nullptr;
  Vec2 center;
};

TEST_F(WheelTest, DraggingRoundWritesTheAxisUpToTheLimit) {
  ui->events().PointerDown(0, At(90));  // top of the wheel
  Drag(0, 90, 0);                       // a quarter turn clockwise: right
  EXPECT_NEAR(wheel->angle(), 90, 1e-3f);
  EXPECT_NEAR(Axis(), 0.5f, 1e-4f);
  // A clockwise turn is negative about z, and -90 degrees reads back as 270.
  EXPECT_NEAR(RT(go)->localEulerAngles().z, 270, 1e-2f) << "the wheel turns clockwise";

  // The finger has now gone 270 degrees clockwise in all, but the wheel stops at its limit of 180.
  Drag(0, 0, -180);  // past the stop, across the ±180 seam
  EXPECT_NEAR(wheel->angle(), 180, 1e-3f);
  EXPECT_NEAR(Axis(), 1, 1e-4f);

  // The turn back is 270 degrees, counted from the stop: 180 - 270 = -90. If the 90 degrees
  // dragged past the stop had been remembered, the wheel would end at 0 instead.
  Drag(0, -180, 90);  // all the way back and on to the left
  EXPECT_NEAR(wheel->angle(), -90, 1e-3f);
  EXPECT_NEAR(Axis(), -0.5f, 1e-4f);
}

TEST_F(WheelTest, SpringsBackWhenReleasedThenTheKeyboardSteers) {
  ui->events().PointerDown(0, At(90));
  Drag(0, 90, 0);
  Frames(10);
  EXPECT_NEAR(wheel->angle(), 90, 1e-3f) << "held still, it stays";
  ui->events().PointerUp(0, Screen({5, 5}));  // released off the wheel

  Frames(6, 0.05);  // 0.3 s at 360 deg/s: 108 degrees, more than enough
  Frames(1);
  // The exact zero shows that the spring stops at the centre, although 108 degrees of travel were
  // available for the 90 it had to cover.
  EXPECT_EQ(wheel->angle(), 0);
  Frames(1, 0.1);
  eng->input().SetKey(KeyCode::D, true);
  Frames(1);
  EXPECT_EQ(Axis(), 1) << "the wheel let the axis go";
}

TEST_F(WheelTest, SpringBackFollowsTheReleasedSpeed) {
  ui->events().PointerDown(0, At(90));
  Drag(0, 90, 0);
  ui->events().PointerUp(0, At(0));
  // 0.125 s at 360 degrees a second takes 45 off the 90, and the axis follows the wheel on its way
  // back: 45 / 180 = 0.25.
  Frames(1, 0.125);  // 45 degrees back
  EXPECT_NEAR(wheel->angle(), 45, 1e-3f);
  EXPECT_NEAR(Axis(), 0.25f, 1e-4f);
}

TEST_F(WheelTest, OnlyTheFirstFingerTurnsTheWheel) {
  ui->events().PointerDown(0, At(90));
  ui->events().PointerDown(1, At(180));
  Drag(1, 180, 90);  // would turn it right by 90
  EXPECT_EQ(wheel->angle(), 0);
  // Lifting the second finger must not release the wheel, since the first one still holds it and
  // can go on turning it.
  ui->events().PointerUp(1, At(90));
  EXPECT_TRUE(wheel->isHeld());
  Drag(0, 90, 60);
  EXPECT_NEAR(wheel->angle(), 30, 1e-3f);
}

class HotkeyTest : public UiTest {
 protected:
  // Leaves the key in the given state after one frame, in which the widgets get to see the change.
  // A key held down stays down until a second call lets it go.
  void Hold(KeyCode k, bool down) {
    eng->input().SetKey(k, down);
    Frames(1);
  }
};

TEST_F(HotkeyTest, HeldKeyPressesReleasesAndClicksTheWidget) {
  auto* gas = MakeButton("gas", {700, -300}, {200, 200});
  gas->button->hotkeys = {"W", "Up"};
  gas->go->SetActive(false);  // names are read when the widget is enabled
  gas->go->SetActive(true);

  Hold(KeyCode::W, true);
  EXPECT_EQ(gas->downs, 1);
  EXPECT_EQ(gas->button->currentState(), SelectionState::Pressed);
  Hold(KeyCode::UpArrow, true);  // a second key on the same widget is the same press
  Frames(5);
  EXPECT_EQ(gas->downs, 1);
  // The press lasts as long as either key is down, so letting go of W alone gives neither an up
  // nor a click.
  Hold(KeyCode::W, false);
  EXPECT_EQ(gas->ups, 0);
  Hold(KeyCode::UpArrow, false);
  EXPECT_EQ(gas->ups, 1);
  EXPECT_EQ(gas->clicks, 1);
}

TEST_F(HotkeyTest, ControllerButtonsAndTouchesAreSeparatePointers) {
  auto* gas = MakeButton("gas", {700, -300}, {200, 200});
  gas->button->padButtons = {"RightTrigger"};
  gas->go->SetActive(false);
  gas->go->SetActive(true);
  ui->events().PointerDown(0, CenterOf(gas->go));
  ui->SetPadButton(PadButton::RightTrigger, true);
  Frames(1);
  // pressCount counts the pointers holding the button, here a finger and the trigger. The down
  // event comes with the first of them and the up event with the last, while clicks are counted
  // for each release.
  EXPECT_EQ(gas->button->pressCount(), 2);
  EXPECT_EQ(gas->downs, 1) << "one hold, whatever holds it";
  ui->SetPadButton(PadButton::RightTrigger, false);
  Frames(1);
  EXPECT_EQ(gas->button->pressCount(), 1);
  EXPECT_EQ(gas->ups, 0) << "the finger still holds it";
  ui->events().PointerUp(0, CenterOf(gas->go));
  EXPECT_EQ(gas->ups, 1);
  EXPECT_EQ(gas->clicks, 2) << "each pointer released over it clicks";
}

TEST_F(HotkeyTest, HiddenWhileHeldLetsGoWithoutAClick) {
  auto* gas = MakeButton("gas", {700, -300}, {200, 200});
  gas->button->hotkeys = {"Space"};
  gas->go->SetActive(false);
  gas->go->SetActive(true);
  Hold(KeyCode::Space, true);
  ASSERT_EQ(gas->downs, 1);
  // Hiding the button drops the press without a click, even though Space itself stays down. The
  // frame before it shows again lets the UI run while it is hidden.
  gas->go->SetActive(false);
  Frames(1);
  gas->go->SetActive(true);
  Frames(3);
  EXPECT_EQ(gas->clicks, 0);
  EXPECT_EQ(gas->downs, 2) << "still held when it shows again: a new press";
  Hold(KeyCode::Space, false);
  EXPECT_EQ(gas->clicks, 1);
}

TEST_F(HotkeyTest, TypingInAFieldDoesNotDriveAndUnknownNamesAreLogged) {
  std::vector<std::string> errors;
  // Collects error lines alone, so other log output cannot upset the exact comparison below.
  eng->log().AddSink([&](const LogLine& l) {
    if (l.level == LogLevel::Error) errors.push_back(l.text);
  });
  auto* gas = MakeButton("gas", {700, -300}, {200, 200});
  gas->button->hotkeys = {"W", "Throttle"};
  gas->go->SetActive(false);
  gas->go->SetActive(true);
  EXPECT_EQ(errors, (std::vector<std::string>{"unknown hotkey \"Throttle\" on gas"}));
  gas->go->SetActive(false);
  gas->go->SetActive(true);
  EXPECT_EQ(errors.size(), 1u) << "said once, not at every showing";

  GameObject* nameGo = Rect("name", {0, 0}, {600, 80});
  nameGo->AddComponent<Image>();
  auto* field = nameGo->AddComponent<InputField>();
  // A press and release on the field gives it the keyboard. W is then text for the field and not a
  // hotkey for the gas button.
  ui->events().PointerDown(0, CenterOf(nameGo));
  ui->events().PointerUp(0, CenterOf(nameGo));
  ASSERT_TRUE(field->isFocused());
  Hold(KeyCode::W, true);
  EXPECT_EQ(gas->downs, 0);
  Hold(KeyCode::W, false);
}

}  // namespace
