/*
 * Works a toggle and a text field through taps, keys and typed text, and checks the state they
 * show as well as the events they send. Their events are bound by method name to a Listener on the
 * same object, which stores the values in order of arrival, so a missing, extra or misplaced event
 * fails the comparison. Each fixture registers Listener's methods before it binds to them.
 */
#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

/// Hears the values the widgets' events pass to their bound methods.
class Listener : public Behaviour {
  VH_COMPONENT(Listener)
 public:
  std::vector<bool> flags;
  std::vector<std::string> texts, ended;
  void OnFlag(bool on) { flags.push_back(on); }
  void OnText(std::string s) { texts.push_back(std::move(s)); }
  void OnEnd(std::string s) { ended.push_back(std::move(s)); }
  static void Register() {
    static bool done = false;
    // Each test's SetUp calls this, but the registry is shared by the whole process, so the static
    // flag keeps the methods from being registered twice.
    if (done) return;
    done = true;
    Registry::Get()
        .Component<Listener>()
        .Method("OnFlag", &Listener::OnFlag)
        .Method("OnText", &Listener::OnText)
        .Method("OnEnd", &Listener::OnEnd);
  }
};

// Borrowed pointers; the components belong to their game objects.
struct ToggleRig {
  Toggle* toggle;
  Image* check;
  Listener* listener;
};

class ToggleTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    go = Rect("sound", {0, 0}, {120, 60});
    go->AddComponent<Image>();
    GameObject* checkGo = Rect("check", {0, 0}, {40, 40}, go);
    rig.check = checkGo->AddComponent<Image>();
    // The check mark lies over the toggle's centre, where Click presses. Taking it out of the
    // raycast lets the toggle's own image be hit.
    rig.check->raycastTarget = false;
    rig.toggle = go->AddComponent<Toggle>();
    rig.toggle->graphic = rig.check;
    Listener::Register();
    rig.listener = go->AddComponent<Listener>();
    rig.toggle->onValueChanged.AddBinding(go, "OnFlag");
  }
  void Click() {
    ui->events().PointerDown(0, CenterOf(go));
    ui->events().PointerUp(0, CenterOf(go));
  }
  GameObject* go = nullptr;
  ToggleRig rig;
};

TEST_F(ToggleTest, ClickFlipsAndReportsTheNewValue) {
  ASSERT_TRUE(rig.toggle->isOn);
  Click();
  EXPECT_FALSE(rig.toggle->isOn);
  EXPECT_FALSE(rig.check->enabled()) << "the check mark shows only while on";
  Click();
  EXPECT_TRUE(rig.toggle->isOn);
  EXPECT_TRUE(rig.check->enabled());
  EXPECT_EQ(rig.listener->flags, (std::vector<bool>{false, true}));
}

// The silent setter must still update the value and the check mark. That it leaves no event behind
// is proved by the next SetIsOn, after which the list holds a single true.
TEST_F(ToggleTest, SetIsOnNotifiesOnlyOnChangeAndWithoutNotifyNever) {
  rig.toggle->SetIsOn(true);  // already on
  EXPECT_TRUE(rig.listener->flags.empty());
  rig.toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(rig.toggle->isOn);
  EXPECT_FALSE(rig.check->enabled());
  EXPECT_TRUE(rig.listener->flags.empty());
  rig.toggle->SetIsOn(true);
  EXPECT_EQ(rig.listener->flags, (std::vector<bool>{true}));
  rig.toggle->interactable = false;
  Click();
  EXPECT_TRUE(rig.toggle->isOn) << "a non-interactable toggle does not flip";
}

class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    go = Rect("name", {0, 0}, {600, 80});
    go->AddComponent<Image>();
    GameObject* label = Rect("label", {0, 0}, {580, 70}, go);
    text = label->AddComponent<Text>();
    GameObject* hint = Rect("hint", {0, 0}, {580, 70}, go);
    placeholder = hint->AddComponent<Text>();
    field = go->AddComponent<InputField>();
    field->textComponent = text;
    field->placeholder = placeholder;
    // A rate of 0 keeps blinking out of the tests, which compare the label's caret with exact
    // positions while frames pass.
    field->caretBlinkRate = 0;
    Listener::Register();
    listener = go->AddComponent<Listener>();
    field->onValueChanged.AddBinding(go, "OnText");
    field->onEndEdit.AddBinding(go, "OnEnd");
  }
  void Tap(Vec2 p) {
    ui->events().PointerDown(0, p);
    ui->events().PointerUp(0, p);
  }
  // One frame down and one frame up, so two calls in a row are two separate presses and not one
  // long hold.
  void Key(KeyCode k) {
    eng->input().SetKey(k, true);
    Frames(1);
    eng->input().SetKey(k, false);
    Frames(1);
  }
  GameObject* go = nullptr;
  Text* text = nullptr;
  Text* placeholder = nullptr;
  InputField* field = nullptr;
  Listener* listener = nullptr;
};

TEST_F(InputFieldTest, TypingAndBackspaceChangeTheTextAtTheCaret) {
  ui->TypeText("ignored");
  EXPECT_TRUE(listener->texts.empty()) << "nothing is typed before the field has focus";

  Tap(CenterOf(go));
  ASSERT_TRUE(field->isFocused());
  ui->TypeText("Zoë");
  ui->TypeText("!");
  EXPECT_EQ(field->text, "Zoë!");
  EXPECT_EQ(text->text, "Zoë!");
  EXPECT_FALSE(placeholder->enabled());
  EXPECT_EQ(text->caret, 5);  // bytes: ë is two

  Key(KeyCode::Backspace);
  Key(KeyCode::Backspace);  // removes both bytes of ë
  EXPECT_EQ(field->text, "Zo");
  // The caret now stands between "Z" and "o", which is why the typed "a" gives "Zao".
  Key(KeyCode::LeftArrow);
  ui->TypeText("\ta\n");  // control characters are dropped
  EXPECT_EQ(field->text, "Zao");
  Key(KeyCode::Home);
  Key(KeyCode::Backspace);  // nothing before the caret: no change, no event
  // With the caret at the start, Delete takes the "Z" after it, while the Backspace before it
  // found nothing and must leave no entry in the event list.
  Key(KeyCode::Delete);
  EXPECT_EQ(field->text, "ao");
  // The first backspace takes the "!", the second the whole ë.
  EXPECT_EQ(listener->texts, (std::vector<std::string>{"Zoë", "Zoë!", "Zoë", "Zo", "Zao", "ao"}));
}

TEST_F(InputFieldTest, LimitCountsCharactersAndTheEditEndsOnReturnOrATapElsewhere) {
  field->characterLimit = 3;
  Tap(CenterOf(go));
  // Four characters in eight bytes. A limit counted in bytes would stop after the first é; counted
  // in characters it keeps three and drops the ë.
  ui->TypeText("éèêë");
  EXPECT_EQ(field->text, "éèê");
  ui->TypeText("x");
  EXPECT_EQ(field->text, "éèê");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(listener->ended, (std::vector<std::string>{"éèê"}));
  ui->TypeText("y");
  EXPECT_EQ(field->text, "éèê");

  Tap(CenterOf(go));
  // Tapping the field again puts the caret at the end, so Backspace removes the ê.
  Key(KeyCode::Backspace);
  Tap(Screen({10, 10}));  // elsewhere
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(listener->ended.back(), "éè");
  // -1 means the label shows no caret once the field has lost the focus.
  EXPECT_EQ(text->caret, -1);
}

}  // namespace
