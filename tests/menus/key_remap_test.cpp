// Remapping the driving keys from the settings screen over a running level: the rebound key
// drives and the old one no longer does, conflicts are refused, the HUD's letters follow, and the
// mapping survives a restart.
#include "hud/hud_listner.h"
#include "hud/key_bindings.h"
#include "menus/key_remap_panel.h"
#include "platform/engine/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_behaviour.h"
#include "tests/menus/dialogs_world.h"

namespace dialogstest {
namespace {

using engine::KeyCode;
using game::DriveAction;
using game::KeyBindings;

/// Level 0 of the real game with its HUD, past the first launch.
void OpenLevel(vhtest::HeadlessWorld& w, bool wheel) {
  ASSERT_TRUE(w.LoadScene(0));
  game::Prefs& prefs = game::Toolbox::DB()->prefs;
  prefs.FirstRun() = false;
  prefs.IsSteerControl() = wheel;
  prefs.LastSelectedLevel() = 0;
  ASSERT_TRUE(w.LoadScene(2));
  w.StepFrames(2);
  ASSERT_NE(game::Toolbox::HUDListner(), nullptr);
}

/// The accelerator's value after holding `key` for a few frames.
float AccelWith(vhtest::HeadlessWorld& w, KeyCode key) {
  w.HoldKey(key);
  w.StepFrames(8);
  float v = game::HUDListner::accelVal;
  w.ReleaseKey(key);
  w.StepFrames(12);
  return v;
}

std::string HudLetter(vhtest::HeadlessWorld& w, const char* widget) {
  engine::GameObject* go = w.Find(widget);
  if (!go) return "<no " + std::string(widget) + ">";
  return go->transform()->Find("Key")->gameObject()->GetComponent<engine::Text>()->text;
}

game::KeyRemapPanel* OpenControls(vhtest::HeadlessWorld& w) {
  game::Toolbox::GameManager()->Instantiate_SettingsMenu();
  w.StepFrames(1);
  EXPECT_TRUE(w.Click("TabControls"));
  w.StepFrames(1);
  return w.Find("Remap")->GetComponent<game::KeyRemapPanel>();
}

TEST(KeyRemap, AReboundKeyDrivesTheOldOneNoLongerDoesAndTheMappingSurvivesARestart) {
  std::string saves;
  vhtest::HeadlessWorld w(GameOptions());
  OpenLevel(w, false);
  EXPECT_GT(AccelWith(w, KeyCode::W), 0.5f);
  EXPECT_EQ(HudLetter(w, "Accelerator"), "W");

  game::KeyRemapPanel* remap = OpenControls(w);
  remap->Press_Key1(0);  // row 0: Accelerate
  EXPECT_EQ(remap->Listening(), static_cast<int>(DriveAction::Accelerate));
  w.TapKey(KeyCode::I);
  EXPECT_EQ(remap->Listening(), -1);
  EXPECT_EQ(KeyBindings::Key(DriveAction::Accelerate, 0), KeyCode::I);
  EXPECT_EQ(remap->statusTxt->text, "Accelerate: I");
  EXPECT_EQ(HudLetter(w, "Accelerator"), "I") << "the HUD under the dialog follows at once";
  ASSERT_TRUE(w.Click("Close"));
  w.StepFrames(1);

  EXPECT_GT(AccelWith(w, KeyCode::I), 0.5f);
  EXPECT_EQ(AccelWith(w, KeyCode::W), 0.0f);
  EXPECT_GT(AccelWith(w, KeyCode::UpArrow), 0.5f) << "the second key stays";
  EXPECT_TRUE(w.HasNoErrors());
  game::Toolbox::GameManager()->LoadScene(1, false, 0);  // saves, as every scene change does
  w.StepFrames(3);

  vhtest::HeadlessWorld again(GameOptions(w.dataDir()));
  OpenLevel(again, false);
  EXPECT_EQ(HudLetter(again, "Accelerator"), "I");
  EXPECT_GT(AccelWith(again, KeyCode::I), 0.5f);
  EXPECT_EQ(AccelWith(again, KeyCode::W), 0.0f);
}

TEST(KeyRemap, ConflictsAndReservedKeysAreRefusedWithNothingChanged) {
  vhtest::HeadlessWorld w(GameOptions());
  OpenLevel(w, false);
  game::KeyRemapPanel* remap = OpenControls(w);
  struct Case {
    int row;  // on the first page: 0 accelerate, 1 brake, 2 handbrake, 3 left, 4 right, 5 gear
    KeyCode key;
    const char* status;
  };
  for (Case c : {Case{1, KeyCode::W, "W is taken by Accelerate: nothing changed"},
                 Case{5, KeyCode::Space, "Space is taken by Handbrake: nothing changed"},
                 Case{0, KeyCode::Escape, "Nothing changed"},
                 Case{0, KeyCode::F11, "F11 is reserved: nothing changed"}}) {
    auto a = static_cast<DriveAction>(c.row);
    KeyCode before = KeyBindings::Key(a, 0);
    remap->Press_Key1(c.row);
    w.TapKey(c.key);
    EXPECT_EQ(remap->statusTxt->text, c.status);
    EXPECT_EQ(KeyBindings::Key(a, 0), before) << c.status;
  }
  // The keys the focus ring uses bind like any other while a cell waits, and do nothing else:
  // Backspace clears the cell instead of closing the screen, Space binds instead of pressing.
  remap->Press_Key2(2);  // handbrake's second key
  w.TapKey(KeyCode::Backspace);
  remap->Press_Key2(0);
  w.TapKey(KeyCode::Backspace);
  EXPECT_EQ(KeyBindings::Key(DriveAction::Accelerate, 1), KeyCode::None);
  ASSERT_NE(w.Find("Settings"), nullptr);
  remap->Press_Key2(0);
  w.TapKey(KeyCode::Return);
  EXPECT_EQ(KeyBindings::Key(DriveAction::Accelerate, 1), KeyCode::Return);
  EXPECT_EQ(remap->Listening(), -1) << "Return bound, and pressed no cell to wait again";
  ASSERT_NE(w.Find("Remap"), nullptr) << "nor a tab";

  // Controller buttons: one control each, the back button kept for the screens.
  EXPECT_TRUE(KeyBindings::BindPad(DriveAction::Handbrake, engine::PadButton::Y).has_value());
  EXPECT_TRUE(KeyBindings::BindPad(DriveAction::Handbrake, engine::PadButton::B).has_value());
  EXPECT_EQ(KeyBindings::Pad(DriveAction::Handbrake), engine::PadButton::A);
  EXPECT_FALSE(KeyBindings::BindPad(DriveAction::Handbrake, engine::PadButton::DPadDown));
  // Its own slot is no conflict; a key moved off a control frees it for another.
  EXPECT_FALSE(KeyBindings::BindKey(DriveAction::Accelerate, 0, KeyCode::W));
  EXPECT_FALSE(KeyBindings::BindKey(DriveAction::Accelerate, 0, KeyCode::I));
  EXPECT_FALSE(KeyBindings::BindKey(DriveAction::Brake, 0, KeyCode::W));
  KeyBindings::ApplyTo(*game::Toolbox::HUDListner()->gameObject());
  ASSERT_TRUE(w.Click("Close"));  // the HUD's keys rest while a dialog is over it
  w.StepFrames(1);
  EXPECT_LE(AccelWith(w, KeyCode::W), 0.0f) << "W brakes now";
  EXPECT_GT(AccelWith(w, KeyCode::I), 0.5f);
}

TEST(KeyRemap, TheWheelLayoutSteersWithTheMappedKeysAndResetBringsBackTheShippedOnes) {
  vhtest::HeadlessWorld w(GameOptions());
  OpenLevel(w, true);
  engine::Input& input = w.engine().input();
  game::KeyRemapPanel* remap = OpenControls(w);
  remap->Press_Key1(3);  // steer left
  w.TapKey(KeyCode::J);
  w.HoldKey(KeyCode::J);
  w.StepFrames(1);
  EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
  w.ReleaseKey(KeyCode::J);
  w.HoldKey(KeyCode::A);
  w.StepFrames(1);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f) << "A no longer steers";
  w.ReleaseKey(KeyCode::A);

  remap->Press_Pad(0);
  remap->Press_ResetDefaults();
  EXPECT_EQ(remap->Listening(), -1);
  EXPECT_EQ(KeyBindings::Key(DriveAction::SteerLeft, 0), KeyCode::A);
  EXPECT_EQ(w.engine().settings().HasKey("controls.steerLeft.key1"), false);
  w.HoldKey(KeyCode::A);
  w.StepFrames(1);
  EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
  EXPECT_EQ(KeyBindings::Label(DriveAction::SteerLeft), "A");

  // Clearing a control's keys leaves it on the controller alone.
  remap->Press_Clear(5);
  EXPECT_EQ(KeyBindings::Label(DriveAction::Gear), "");
  EXPECT_EQ(w.Find("Gear")->GetComponent<engine::Button>()->hotkeys.size(), 0u);
  EXPECT_TRUE(w.HasNoErrors());
}

}  // namespace
}  // namespace dialogstest
