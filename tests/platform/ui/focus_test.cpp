// Keyboard and controller focus: moving by position and reading order, pressing, the back
// button, the ring, modal scopes and the hand-over between a pointer and the keys.
#include <gtest/gtest.h>

#include "platform/ui/focus_scope.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Drives focus through whole key and controller presses and reads the result by widget name. Focus
// is settled while frames run, so tests run one after building or changing the screen before they
// look.
class FocusTest : public UiTest {
 protected:
  // Down and up each get a frame of their own, so both the press and the release are seen. Other
  // keys are left alone, which lets a test hold one, such as Shift, around this call.
  void Key(KeyCode k) {
    eng->input().SetKey(k, true);
    Frames(1);
    eng->input().SetKey(k, false);
    Frames(1);
  }
  void Pad(PadButton b) {
    ui->SetPadButton(b, true);
    Frames(1);
    ui->SetPadButton(b, false);
    Frames(1);
  }
  // An empty string stands for no focus, so tests can compare names without checking for null.
  std::string Focused() {
    GameObject* go = ui->focus().focused();
    return go ? go->name : "";
  }
  /// Draw commands of the focus ring (quads made for the focused widget after its own image).
  int RingQuads() {
    // Ring quads name the Button as their source, while the widget's picture names its Image, so
    // matching on the Button leaves the picture out of the count.
    UiDrawList list;
    ui->BuildDrawList(list);
    GameObject* go = ui->focus().focused();
    int n = 0;
    for (const UiDrawCommand& c : list.commands())
      if (go && c.source == go->GetComponent<Button>() && c.kind == UiDrawKind::Quad) ++n;
    return n;
  }
  /// A 3 x 2 grid of buttons "r0c0".."r1c2", 300 apart, under a scope on the canvas.
  FocusScope* Grid() {
    // Canvas y grows upwards, so row 0 at y = 150 is the upper one and row 1 lies at -150. The
    // buttons are made row by row, which puts r0c1 at buttons[1] and r1c0 at buttons[3]. Tests
    // that use those indexes must call this before making other buttons.
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c)
        MakeButton("r" + std::to_string(r) + "c" + std::to_string(c),
                   {-300.0f + 300 * c, 150.0f - 300 * r}, {200, 120});
    return canvasGo->AddComponent<FocusScope>();
  }
};

TEST_F(FocusTest, ArrowsAndPadMoveByPlaceTabByReadingOrder) {
  Grid();
  Frames(1);
  EXPECT_EQ(Focused(), "r0c0") << "the widget nearest the top left starts focused";
  EXPECT_EQ(RingQuads(), 0) << "no ring until a key is used";

  struct Step {
    KeyCode key;
    PadButton pad;
    const char* expected;
  };
  // Each step starts where the one before left the focus, so the order matters. Arrows and the
  // D-pad stop at the grid's sides, as the second move right from r1c2 shows, while Tab runs on
  // from the end of one row to the start of the next.
  const Step steps[] = {
      {KeyCode::RightArrow, PadButton::None, "r0c1"}, {KeyCode::DownArrow, PadButton::None, "r1c1"},
      {KeyCode::None, PadButton::DPadRight, "r1c2"},  {KeyCode::None, PadButton::DPadRight, "r1c2"},
      {KeyCode::UpArrow, PadButton::None, "r0c2"},    {KeyCode::None, PadButton::DPadLeft, "r0c1"},
      {KeyCode::LeftArrow, PadButton::None, "r0c0"},  {KeyCode::UpArrow, PadButton::None, "r0c0"},
      {KeyCode::Tab, PadButton::None, "r0c1"},        {KeyCode::Tab, PadButton::None, "r0c2"},
      {KeyCode::Tab, PadButton::None, "r1c0"},        {KeyCode::DownArrow, PadButton::None, "r1c0"},
  };
  for (const Step& s : steps) {
    if (s.key != KeyCode::None) Key(s.key);
    if (s.pad != PadButton::None) Pad(s.pad);
    EXPECT_EQ(Focused(), s.expected) << "after " << KeyName(s.key) << PadButtonName(s.pad);
  }
  EXPECT_EQ(RingQuads(), 8) << "a band and an edge, four sides each";

  // Shift+Tab goes back, wrapping from the first to the last.
  eng->input().SetKey(KeyCode::LeftShift, true);
  // The steps above ended on r1c0. Going back gives r0c2, r0c1 and r0c0, and the fourth Tab wraps
  // round to r1c2.
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "r0c2");
  Key(KeyCode::Tab);
  Key(KeyCode::Tab);
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "r1c2");
}

TEST_F(FocusTest, EnterSpaceAndAPressTheFocusedWidgetOnce) {
  Grid();
  Frames(1);
  Key(KeyCode::RightArrow);
  auto* b = buttons[1].get();  // r0c1
  for (KeyCode k : {KeyCode::Return, KeyCode::Space}) {
    eng->input().SetKey(k, true);
    // Three frames with the key down must still count as one press, which the total of three downs
    // for three presses confirms. During the Space round the one click already there is Return's.
    Frames(3);
    EXPECT_EQ(b->button->currentState(), SelectionState::Pressed) << KeyName(k);
    EXPECT_EQ(b->clicks, k == KeyCode::Return ? 0 : 1) << "the click comes with the release";
    eng->input().SetKey(k, false);
    Frames(1);
  }
  Pad(PadButton::A);
  EXPECT_EQ(b->clicks, 3);
  EXPECT_EQ(b->downs, 3);
  for (auto& other : buttons)
    if (other.get() != b) {
      EXPECT_EQ(other->clicks, 0) << other->go->name;
    }
}

TEST_F(FocusTest, HeldEnterKeepsPressingTheWidgetItBeganOn) {
  Grid();
  Frames(1);
  eng->input().SetKey(KeyCode::Return, true);
  Frames(1);
  // The press belongs to r0c0, where Enter went down. The release has to click that button and not
  // r0c1, which has the focus by then.
  Key(KeyCode::RightArrow);  // focus moves while Enter is still down
  eng->input().SetKey(KeyCode::Return, false);
  Frames(1);
  EXPECT_EQ(buttons[0]->clicks, 1);
  EXPECT_EQ(buttons[1]->clicks, 0);
}

TEST_F(FocusTest, BackspaceAndBPressTheScreensBackButtonWhereverTheFocusIs) {
  FocusScope* scope = Grid();
  auto* back = MakeButton("Back", {-800, 450}, {160, 100});
  // Set before the first frame, because that is when the starting widget is chosen. By place
  // alone, this button in the corner would be picked ahead of r0c0.
  scope->backButton = back->button;
  Frames(1);
  EXPECT_EQ(Focused(), "r0c0") << "the focus starts past the back button in the corner";
  Key(KeyCode::Backspace);
  Pad(PadButton::B);
  EXPECT_EQ(back->clicks, 2);
  EXPECT_EQ(Focused(), "r0c0") << "the back keys leave the focus where it is";
  back->go->SetActive(false);
  Key(KeyCode::Backspace);
  EXPECT_EQ(back->clicks, 2) << "a hidden back button is not pressed";
  back->go->SetActive(true);
  scope->backButton.reset();
  Key(KeyCode::Backspace);
  EXPECT_EQ(back->clicks, 2) << "a screen without a back button ignores the back keys";
}

TEST_F(FocusTest, PointerPressMovesTheFocusAndHidesTheRingUntilTheNextKey) {
  Grid();
  Frames(1);
  Key(KeyCode::DownArrow);
  EXPECT_GT(RingQuads(), 0);
  auto* target = buttons[2].get();  // r0c2
  // The keys had left the focus on r1c0. A click on r0c2 must move it there, or the later Left
  // would have nowhere to go from the first column.
  ui->events().PointerDown(EventSystem::kMousePointer, CenterOf(target->go));
  ui->events().PointerUp(EventSystem::kMousePointer, CenterOf(target->go));
  Frames(1);
  EXPECT_EQ(Focused(), "r0c2");
  EXPECT_FALSE(ui->focus().ringVisible());
  EXPECT_EQ(target->clicks, 1);
  Key(KeyCode::LeftArrow);
  EXPECT_EQ(Focused(), "r0c1") << "the keys go on from where the pointer pressed";
  EXPECT_TRUE(ui->focus().ringVisible());
}

TEST_F(FocusTest, ModalDialogTakesTheFocusRestsHotkeysBelowAndGivesTheFocusBack) {
  Grid();
  auto* hot = MakeButton("Hot", {800, -450}, {100, 100});
  hot->button->hotkeys = {"H"};
  // Hotkey names are read on enabling, so the button is switched off and on after they are set.
  hot->go->SetActive(false);
  hot->go->SetActive(true);
  Frames(1);
  Key(KeyCode::RightArrow);
  Key(KeyCode::DownArrow);
  ASSERT_EQ(Focused(), "r1c1");

  GameObject* dialog = eng->CreateGameObject("Dialog", nullptr, std::make_unique<RectTransform>());
  // The dialog has a canvas of its own, sorted above the screen, and its own scope. While it is
  // open that scope alone decides where the keys can go, although r1c1 and r1c2 lie just below its
  // buttons.
  dialog->AddComponent<Canvas>()->sortingOrder = 10;
  auto* ok = MakeButton("Ok", {-150, 0}, {200, 100}, dialog);
  MakeButton("Cancel", {150, 0}, {200, 100}, dialog);
  dialog->AddComponent<FocusScope>()->firstSelected = ok->button;
  Frames(1);
  EXPECT_EQ(Focused(), "Ok");
  Key(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "Cancel");
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Cancel") << "the screen below is out of reach";
  Key(KeyCode::H);
  EXPECT_EQ(hot->clicks, 0) << "hotkeys under a modal dialog rest";

  // The focus returns to r1c1, where it was when the dialog opened, and not to the starting widget
  // r0c0. The hotkey works again as well.
  dialog->SetActive(false);
  Frames(1);
  EXPECT_EQ(Focused(), "r1c1") << "closing the dialog gives the focus back";
  Key(KeyCode::H);
  EXPECT_EQ(hot->clicks, 1);
}

TEST_F(FocusTest, HiddenOrDisabledWidgetsAreSkippedAndAFocusedOneThatGoesHandsOver) {
  Grid();
  Frames(1);
  buttons[1]->button->interactable = false;  // r0c1
  Key(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "r0c2") << "a non-interactable widget is passed over";
  // From r0c2 the nearest usable button is r1c2, 300 below. r0c1 is just as near but not
  // interactable, and r0c0 is 600 away.
  buttons[2]->go->SetActive(false);
  Frames(1);
  EXPECT_EQ(Focused(), "r1c2") << "the nearest widget takes over from one that went away";
  GameObject* screen = canvasGo;
  screen->GetComponent<FocusScope>()->set_enabled(false);
  Frames(1);
  EXPECT_EQ(Focused(), "") << "without a scope nothing has the focus";
  Key(KeyCode::LeftArrow);
  EXPECT_EQ(Focused(), "");
}

TEST_F(FocusTest, PassedKeysStayWithTheScreenAndTheDPadStillMoves) {
  FocusScope* scope = Grid();
  // Passed keys are named here and take effect when the scope is enabled, hence the off and on.
  // They apply to those keyboard keys alone: the D-pad and the Down key go on moving the focus.
  scope->passKeys = {"Left", "Right"};
  scope->set_enabled(false);
  scope->set_enabled(true);
  Frames(1);
  Key(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "r0c0");
  Pad(PadButton::DPadRight);
  EXPECT_EQ(Focused(), "r0c1");
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "r1c1");
}

TEST_F(FocusTest, AFieldBeingEditedKeepsItsKeysUntilUpDownOrTabLeaveIt) {
  FocusScope* scope = Grid();
  auto* back = MakeButton("Back", {-800, 450}, {160, 100});
  scope->backButton = back->button;
  GameObject* fieldGo = Rect("Name", {0, -400}, {600, 100});
  fieldGo->AddComponent<Image>();
  auto* field = fieldGo->AddComponent<InputField>();
  Frames(1);
  // Two kinds of focus are in play. This call makes the field the current widget for the keys, but
  // it does not take text until it is pressed, which is what isFocused() reports.
  ui->focus().Focus(fieldGo);
  Key(KeyCode::Return);  // presses the field: it takes the keyboard
  ASSERT_TRUE(field->isFocused());
  // The caret ends up after "ab". Left puts it between the letters, so Backspace removes the "a"
  // and is not passed on to the back button.
  ui->TypeText("ab");
  Key(KeyCode::LeftArrow);
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text, "b") << "Left moved the caret and Backspace deleted";
  EXPECT_EQ(back->clicks, 0);
  EXPECT_EQ(Focused(), "Name");
  Key(KeyCode::UpArrow);
  EXPECT_FALSE(field->isFocused()) << "moving on ends the edit";
  // The lower row is the nearest one above the field, and the test accepts whichever of its
  // buttons is chosen.
  EXPECT_EQ(Focused().substr(0, 2), "r1");
}

TEST_F(FocusTest, MaskClipsDrawingAndPointers) {
  GameObject* viewport = Rect("Viewport", {0, 0}, {400, 200});
  viewport->AddComponent<RectMask>();
  auto* inside = MakeButton("Inside", {0, 0}, {100, 100}, viewport);
  // The viewport reaches from -200 to 200 across, and this button from 450 to 550, so it lies
  // wholly outside the mask.
  auto* outside = MakeButton("Outside", {500, 0}, {100, 100}, viewport);
  EXPECT_EQ(ui->Raycast(CenterOf(inside->go)), inside->go);
  EXPECT_EQ(ui->Raycast(CenterOf(outside->go)), nullptr) << "hidden by the mask";
  UiDrawList list;
  ui->BuildDrawList(list);
  int clipped = 0;
  for (const UiDrawCommand& c : list.commands())
    if (c.source == outside->go->GetComponent<Image>()) {
      // A masked widget still makes its draw command. The command carries the viewport's rectangle
      // as its clip, and that is what keeps it off the screen.
      EXPECT_TRUE(c.clipped);
      EXPECT_FLOAT_EQ(c.clip.width, 400);
      EXPECT_FLOAT_EQ(c.clip.height, 200);
      ++clipped;
    }
  EXPECT_EQ(clipped, 1);
  // With the mask off, the same point hits the button at once, with no frame run in between.
  viewport->GetComponent<RectMask>()->set_enabled(false);
  EXPECT_EQ(ui->Raycast(CenterOf(outside->go)), outside->go);
}

}  // namespace
