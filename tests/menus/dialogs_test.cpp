// The dialogs on the game's own templates: every template the factory names opens, and the
// behaviour of the settings, shop, quit, review, confirmation, name and reward-picture dialogs.
#include <set>

#include "ads/ads_manager.h"
#include "core/constants.h"
#include "core/player_settings.h"
#include "core/sound_manager.h"
#include "menus/setting_choice.h"
#include "menus/settings_listner.h"
#include "menus/simple_dialogs.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/application.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/settings_store.h"
#include "platform/render/scene/frame_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "progress/progress_store.h"
#include "tests/menus/dialogs_world.h"

namespace dialogstest {
namespace {

using Dialogs = DialogsWorld;
using GM = game::GameManager;

// Each row goes through the whole life of one dialog: create, one frame to start, find by name,
// close, one frame to go. A dialog must be gone before the next row, because the rows share button
// names such as Close, Ok and No, and Click is given only a name.
TEST_F(Dialogs, EveryTemplateTheFactoryNamesOpensAndItsButtonCloses) {
  struct Case {
    void (*factory)(GM&);
    const char* name;
    const char* close;  // the button that closes it; nullptr: it goes by itself
  };
  const Case cases[] = {
      {[](GM& g) { g.Instantiate_SettingsMenu(); }, "Settings", "Close"},
      {[](GM& g) { g.Instantiate_OptionsMenu(); }, "Options", "Close"},
      {[](GM& g) { g.Instantiate_Shop(); }, "Shop", "Close"},
      {[](GM& g) { g.Instantiate_QuitMenu(); }, "QuitMenu", "No"},
      {[](GM& g) { g.Instantiate_ReviewMenu(); }, "Review", "No"},
      {[](GM& g) { g.Instantiate_SureMenu(); }, "SureMenu", "Yes"},
      {[](GM& g) { g.Instantiate_SetNameMenu(); }, "SetName", nullptr},
      {[](GM& g) { g.Instantiate_DailyReward(); }, "DailyReward", "Close"},
      {[](GM& g) { g.Instantiate_DailyRewardMenu(); }, "Daily Reward", "Close"},
      {[](GM& g) { g.Instantiate_LowCoins(); }, "LowCoins", "Ok"},
      {[](GM& g) { g.Instantiate_TryAgainMenu(); }, "TryAgain", "Ok"},
      {[](GM& g) { g.Instantiate_Leaderboard(); }, "Leaderboard", "Ok"},
      {[](GM& g) { g.Instantiate_Tutorial(); }, "Tutorial", "Ok"},
      {[](GM& g) { g.Instantiate_CoinsEffect(); }, "Coins Effect", nullptr},
      {[](GM& g) { g.Instantiate_Reward(); }, "RewardEffect", nullptr},
  };
  for (const Case& c : cases) {
    c.factory(*gm);
    w.StepFrames(1);
    // The errors logged so far are added to the failure message, since a missing object alone does
    // not tell why the template did not open.
    ASSERT_NE(w.Find(c.name), nullptr) << c.name << w.HasNoErrors().message();
    if (c.close) {
      EXPECT_TRUE(w.Click(c.close)) << c.name;
    } else {
      engine::Destroy(w.Find(c.name));
    }
    w.StepFrames(1);
    EXPECT_EQ(w.Find(c.name), nullptr) << c.name;
  }
  // The coin burst and the reward picture also end by themselves.
  gm->Instantiate_CoinsEffect();
  // Both run at the same time, so 2.5 seconds must cover the longer of the two.
  gm->Instantiate_Reward();
  w.StepSeconds(2.5);
  EXPECT_EQ(w.Find("Coins Effect"), nullptr);
  EXPECT_EQ(w.Find("RewardEffect"), nullptr);
  EXPECT_TRUE(w.HasNoErrors());
  EXPECT_TRUE(w.HasNoLine("no resource"));
}

// First, Backspace must close each dialog without a pointer; then the settings are worked by keys
// alone, from the tab row down to a switch whose stored value changes.
TEST_F(Dialogs, KeysAndTheControllerWorkEveryDialog) {
  // Backspace (the controller's B) presses each dialog's way out.
  struct Case {
    void (*factory)(GM&);
    const char* name;
  };
  for (Case c : {Case{[](GM& g) { g.Instantiate_SettingsMenu(); }, "Settings"},
                 {[](GM& g) { g.Instantiate_Shop(); }, "Shop"},
                 {[](GM& g) { g.Instantiate_QuitMenu(); }, "QuitMenu"},
                 {[](GM& g) { g.Instantiate_ReviewMenu(); }, "Review"},
                 {[](GM& g) { g.Instantiate_SureMenu(); }, "SureMenu"},
                 {[](GM& g) { g.Instantiate_DailyReward(); }, "DailyReward"},
                 {[](GM& g) { g.Instantiate_LowCoins(); }, "LowCoins"},
                 {[](GM& g) { g.Instantiate_Tutorial(); }, "Tutorial"}}) {
    c.factory(*gm);
    w.StepFrames(2);
    ASSERT_NE(w.Find(c.name), nullptr) << c.name;
    w.TapKey(engine::KeyCode::Backspace);
    w.StepFrames(1);
    EXPECT_EQ(w.Find(c.name), nullptr) << c.name;
  }
  // Yes on this dialog sets AppRated, so a false value shows that Backspace did not press Yes.
  EXPECT_FALSE(prefs().AppRated()) << "the review dialog's way out is Later";

  // The settings open on their first tab; the arrows and Enter reach the others.
  auto* s = Open<game::SettingsListner>(&GM::Instantiate_SettingsMenu, "Settings");
  w.StepFrames(1);
  engine::FocusNavigator& nav = engine::UiSystem::Find()->focus();
  ASSERT_NE(nav.focused(), nullptr);
  EXPECT_EQ(nav.focused()->name, "TabGraphics");
  // The arrows only move the focus along the tab row; the panel changes when Return presses the
  // focused tab.
  for (const char* next : {"TabDisplay", "TabSound"}) {
    w.TapKey(engine::KeyCode::RightArrow);
    EXPECT_EQ(nav.focused()->name, next);
  }
  w.TapKey(engine::KeyCode::Return);
  w.StepFrames(1);
  // Tabs count from 0: graphics, display, sound.
  EXPECT_EQ(s->OpenTab(), 2);
  // Tab first walks the rest of the tab row and then enters the open panel. SoundSwitch comes next
  // because the sound tab was opened above.
  for (const char* next : {"TabControls", "TabPrivacy", "SoundSwitch"}) {
    w.TapKey(engine::KeyCode::Tab);  // reading order
    EXPECT_EQ(nav.focused()->name, next);
  }
  // Read before the press, so the test checks for a change and does not depend on the default.
  bool audio = prefs().GameAudio();
  w.TapKey(engine::KeyCode::Space);
  w.StepFrames(1);
  EXPECT_EQ(prefs().GameAudio(), !audio);
}

// Opens each dialog, checks where the focus starts, pushes it in all four directions and then
// presses B. B therefore has to work from whichever control the D-pad ended on, not just from the
// first one.
TEST_F(Dialogs, TheControllerMovesWithinEveryDialogAndBLeavesIt) {
  engine::UiSystem& ui = *engine::UiSystem::Find();
  // One frame down and one frame up. Without the release, a second press of the same button would
  // look like one long hold.
  auto pad = [&](engine::PadButton b) {
    ui.SetPadButton(b, true);
    w.StepFrames(1);
    ui.SetPadButton(b, false);
    w.StepFrames(1);
  };
  struct Case {
    void (*factory)(GM&);
    const char* name;
    const char* first;  // where the focus starts
    bool bLeaves;
  };
  // The order of the two daily reward rows matters: showing DailyReward uses up the free first
  // claim, so "Daily Reward" opens with nothing due and its focus starts on Close instead of
  // Collect.
  const Case cases[] = {
      {[](GM& g) { g.Instantiate_SettingsMenu(); }, "Settings", "TabGraphics", true},
      {[](GM& g) { g.Instantiate_OptionsMenu(); }, "Options", "TabGraphics", true},
      {[](GM& g) { g.Instantiate_Shop(); }, "Shop", "FreeCoins", true},
      {[](GM& g) { g.Instantiate_QuitMenu(); }, "QuitMenu", "Yes", true},
      {[](GM& g) { g.Instantiate_ReviewMenu(); }, "Review", "Yes", true},
      {[](GM& g) { g.Instantiate_SureMenu(); }, "SureMenu", "Yes", true},
      {[](GM& g) { g.Instantiate_MainMenu(); }, "MainMenu", "Yes", true},
      {[](GM& g) { g.Instantiate_DailyReward(); }, "DailyReward", "Collect", true},
      {[](GM& g) { g.Instantiate_DailyRewardMenu(); }, "Daily Reward", "Close", true},  // not due
      {[](GM& g) { g.Instantiate_LowCoins(); }, "LowCoins", "Ok", true},
      {[](GM& g) { g.Instantiate_TryAgainMenu(); }, "TryAgain", "Ok", true},
      {[](GM& g) { g.Instantiate_Leaderboard(); }, "Leaderboard", "Ok", true},
      {[](GM& g) { g.Instantiate_Tutorial(); }, "Tutorial", "Ok", true},
      {[](GM& g) { g.Instantiate_SetNameMenu(); }, "SetName", "NameField", false},
  };
  for (const Case& c : cases) {
    c.factory(*gm);
    w.StepFrames(2);
    engine::GameObject* dialog = w.Find(c.name);
    ASSERT_NE(dialog, nullptr) << c.name;
    engine::GameObject* focused = ui.focus().focused();
    ASSERT_NE(focused, nullptr) << c.name;
    if (c.first) {
      EXPECT_EQ(focused->name, c.first) << c.name;
    }
    // The D-pad never takes the focus out to what lies under the dialog.
    for (engine::PadButton b : {engine::PadButton::DPadRight, engine::PadButton::DPadDown,
                                engine::PadButton::DPadLeft, engine::PadButton::DPadUp}) {
      pad(b);
      ASSERT_NE(ui.focus().focused(), nullptr) << c.name;
      // Checked after each press, so a focus that leaves the dialog and comes back is still
      // caught.
      EXPECT_TRUE(engine::IsWithin(*ui.focus().focused(), *dialog))
          << c.name << ": " << ui.focus().focused()->name;
    }
    pad(engine::PadButton::B);
    // Compares both ways: a dialog that should stay, such as SetName, fails the test if B closes
    // it.
    EXPECT_EQ(w.Find(c.name) == nullptr, c.bLeaves) << c.name;
    // A dialog that is still open would lie over the next row's dialog and could hold the focus.
    if (engine::GameObject* left = w.Find(c.name)) engine::Destroy(left);
    w.StepFrames(1);
  }
  EXPECT_FALSE(prefs().AppRated()) << "B on the review dialog is Later";
  EXPECT_FALSE(w.engine().quitRequested()) << "B on the quit dialog stays";
  EXPECT_TRUE(w.HasNoErrors());
}

TEST_F(Dialogs, TheSettingsShowOnePanelFromTheirFirstFrame) {
  // Created, not yet started: the frame drawn now must not show every panel over each other.
  struct Case {
    void (*factory)(GM&);
    const char* name;
  };
  for (Case c : {Case{[](GM& g) { g.Instantiate_SettingsMenu(); }, "Settings"},
                 {[](GM& g) { g.Instantiate_OptionsMenu(); }, "Options"}}) {
    // No frame is stepped between this and the first check, so the panels are seen as the template
    // and the creation left them, before the dialog's start has run.
    c.factory(*gm);
    engine::GameObject* root = w.Find(c.name);
    ASSERT_NE(root, nullptr) << c.name;
    auto* s = root->GetComponent<game::SettingsListner>();
    // Joins the names of the active panels, each followed by a space. "GraphicsPanel " therefore
    // means that panel and no other; a second active panel would add its name.
    auto shownPanels = [&] {
      std::string shown;
      for (auto& p : s->panels) shown += p->activeSelf() ? p->name + " " : "";
      return shown;
    };
    EXPECT_EQ(shownPanels(), "GraphicsPanel ") << c.name;
    w.StepFrames(1);
    // The same answer after the start, so starting the dialog neither opens another panel nor
    // hides this one.
    EXPECT_EQ(shownPanels(), "GraphicsPanel ") << c.name;
    engine::Destroy(root);
    w.StepFrames(1);
  }
}

TEST_F(Dialogs, SettingsShowTheStoredSwitchesAndMusicOffMutesAtOnce) {
  game::SoundManager* sound = game::Toolbox::Soundmanager();
  // The record is written before the dialog opens, because the switches take their state from it
  // then. The mixed pairs would show up two switches wired to each other's value.
  for (auto [audio, music] : {std::pair{true, false}, {false, true}, {false, false}}) {
    prefs().GameAudio() = audio;
    prefs().GameMusic() = music;
    auto* s = Open<game::SettingsListner>(&GM::Instantiate_SettingsMenu, "Settings");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->soundToggle->isOn, audio);
    EXPECT_EQ(s->musicToggle->isOn, music);
    // Putting a switch into its stored state while opening must not count as a press and write a
    // different value back to the record.
    EXPECT_EQ(prefs().GameAudio(), audio);
    EXPECT_EQ(prefs().GameMusic(), music);
    engine::Destroy(s->gameObject());
    w.StepFrames(1);
  }
  // The loop ended with music off; it has to be on here for the click to switch it off.
  prefs().GameMusic() = true;
  ASSERT_NE(Open<game::SettingsListner>(&GM::Instantiate_SettingsMenu, "Settings"), nullptr);
  // MusicSwitch is on the sound panel, and the dialog opens on graphics.
  ASSERT_TRUE(w.Click("TabSound"));
  w.StepFrames(1);
  ASSERT_TRUE(w.Click("MusicSwitch"));
  EXPECT_FALSE(prefs().GameMusic());
  EXPECT_TRUE(sound->bgMusicSource->mute) << "heard at once, not at the next start";
}

TEST_F(Dialogs, SettingsSwitchesAndVolumesAreStoredAndApplied) {
  auto* s = Open<game::SettingsListner>(&GM::Instantiate_SettingsMenu, "Settings");
  ASSERT_NE(s, nullptr);
  namespace ps = game::player_settings;
  engine::SettingsStore& store = w.engine().settings();
  EXPECT_TRUE(s->shadowsToggle->isOn) << "shadows are on until switched off";
  ASSERT_TRUE(w.Click("ShadowsSwitch"));
  // The fallback is 1, so reading 0 proves that the click wrote the key; a missing key would read
  // as 1. The dynamic scale and vsync checks work the same way.
  EXPECT_EQ(store.GetInt("render.shadows", 1), 0);
  EXPECT_TRUE(s->dynamicScaleToggle->isOn);
  ASSERT_TRUE(w.Click("DynamicScaleSwitch"));
  EXPECT_EQ(store.GetInt(engine::FrameRenderer::kDynamicScaleSetting, 1), 0);

  ASSERT_TRUE(w.Click("TabDisplay"));
  w.StepFrames(1);
  ASSERT_TRUE(w.Click("FullscreenSwitch"));
  EXPECT_EQ(store.GetInt(ps::kFullscreen), 1);
  ASSERT_TRUE(w.Click("VsyncSwitch"));
  EXPECT_EQ(store.GetInt(ps::kVsync, 1), 0);

  ASSERT_TRUE(w.Click("TabSound"));
  w.StepFrames(1);
  game::SoundManager* sound = game::Toolbox::Soundmanager();
  // Three steps of ten from the full 100 give 70, which the audio source gets as 0.7.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.Click("EffectsLower"));
  EXPECT_EQ(ps::Volume(ps::kEffectsVolume), 70);
  EXPECT_FLOAT_EQ(sound->audioo->volume, 0.7f);
  // Music was not lowered, so it is already at 100 and the press must change nothing.
  ASSERT_TRUE(w.Click("MusicHigher"));
  EXPECT_EQ(ps::Volume(ps::kMusicVolume), 100) << "held at the top";
  auto* bar = w.Find("EffectsBar")->GetComponent<game::VolumeSlider>();
  // SetValue can leave the bar between two steps. Lowering from 47 goes to 40, the next multiple
  // of ten below, and not to 37; the fill then shows 40 / 100 = 0.4.
  bar->SetValue(47);
  bar->Press_Lower();
  EXPECT_EQ(bar->Value(), 40) << "steps land on multiples of ten";
  EXPECT_EQ(w.Find("EffectsBar")
                ->transform()
                ->Find("Fill")
                ->gameObject()
                ->GetComponent<engine::Image>()
                ->fillAmount,
            0.4f);

  ASSERT_TRUE(w.Click("TabControls"));
  w.StepFrames(1);
  // The click must invert whatever the record holds, so the default does not matter here.
  bool wheel = prefs().IsSteerControl();
  ASSERT_TRUE(w.Click("WheelSwitch"));
  EXPECT_EQ(prefs().IsSteerControl(), !wheel);
  EXPECT_TRUE(w.HasNoErrors());
}

// Works through the plus and minus buttons of the three choices and checks both the stored key and
// the shown label after each press, including presses at either end that must change nothing.
TEST_F(Dialogs, RenderChoicesStepTheRenderersKeysHeldAtTheirEnds) {
  using R = engine::FrameRenderer;
  engine::SettingsStore& store = w.engine().settings();
  // Stored before the dialog opens, so that the choice meets the odd value while it fills its
  // label. It must show 73 as it is; only a press moves it onto a step.
  store.SetInt(R::kScaleSetting, 73);  // a hand-edited file: not a value the screen offers
  ASSERT_NE(Open<game::SettingsListner>(&GM::Instantiate_SettingsMenu, "Settings"), nullptr);
  auto shown = [&](const char* choice) {
    return w.Find(choice)->GetComponent<game::SettingChoice>()->valueTxt->text;
  };
  EXPECT_EQ(shown("ResolutionChoice"), "73%") << "what the renderer draws at";
  EXPECT_EQ(shown("AntialiasChoice"), "FILTER") << "the renderer's own default";

  struct Step {
    const char* tab;  // opened before the press; nullptr: stays
    const char* press;
    const char* key;
    int value;
    const char* label;
  };
  // The rows build on each other: each press starts from the value the row before it left, so a
  // row cannot be moved or dropped alone. Resolution moves in tens and the interface scale in
  // fives. A row that repeats the value above it is a press against the end of the range.
  const Step steps[] = {
      {"TabGraphics", "ResolutionHigher", R::kScaleSetting, 80, "80%"},  // from 73: just above
      {nullptr, "ResolutionLower", R::kScaleSetting, 70, "70%"},
      {nullptr, "ResolutionLower", R::kScaleSetting, 60, "60%"},
      {nullptr, "ResolutionLower", R::kScaleSetting, 50, "50%"},
      {nullptr, "ResolutionLower", R::kScaleSetting, 50, "50%"},  // the renderer's floor
      {nullptr, "AntialiasLower", R::kAntialiasSetting, 0, "OFF"},
      {nullptr, "AntialiasLower", R::kAntialiasSetting, 0, "OFF"},
      {nullptr, "AntialiasHigher", R::kAntialiasSetting, 1, "FILTER"},
      {nullptr, "AntialiasHigher", R::kAntialiasSetting, 2, "4X"},
      {nullptr, "AntialiasHigher", R::kAntialiasSetting, 2, "4X"},
      {"TabDisplay", "UiScaleLower", R::kUiScaleSetting, 95, "95%"},
      {nullptr, "UiScaleHigher", R::kUiScaleSetting, 100, "100%"},
      {nullptr, "UiScaleHigher", R::kUiScaleSetting, 100, "100%"},  // no larger
  };
  for (const Step& st : steps) {
    if (st.tab) {
      ASSERT_TRUE(w.Click(st.tab));
      w.StepFrames(1);
    }
    ASSERT_TRUE(w.Click(st.press)) << st.press;
    // The fallback of -1 is no valid choice, so a key that was not written cannot pass for
    // antialiasing 0, OFF.
    EXPECT_EQ(store.GetInt(st.key, -1), st.value) << st.press << " to " << st.value;
    std::string choice = st.press;
    // Derives the choice's object name from the button's by cutting at the first capital L or H:
    // "ResolutionLower" becomes "Resolution" and then "ResolutionChoice". The search starts at
    // position 1, so a first letter L or H would not empty the name. A new choice with either
    // capital inside its name would be cut too early.
    choice = choice.substr(0, choice.find_first_of("LH", 1)) + "Choice";
    EXPECT_EQ(shown(choice.c_str()), st.label) << st.press;
  }
  // From 100 the fifth press reaches 75; the other three must leave it there, where plain counting
  // would give 60.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(w.Click("UiScaleLower"));
  EXPECT_EQ(store.GetInt(R::kUiScaleSetting), 75) << "the renderer's floor";

  // The keyboard reaches the minus and plus like any button.
  engine::FocusNavigator& nav = engine::UiSystem::Find()->focus();
  // Stops as soon as the button has the focus. The limit of 20 keeps an unreachable button from
  // looping for ever; the two assertions below then fail instead.
  for (int i = 0; i < 20 && (!nav.focused() || nav.focused()->name != "UiScaleHigher"); ++i)
    w.TapKey(engine::KeyCode::Tab);
  ASSERT_NE(nav.focused(), nullptr);
  ASSERT_EQ(nav.focused()->name, "UiScaleHigher");
  w.TapKey(engine::KeyCode::Return);
  w.StepFrames(1);
  // One step of five up from the floor of 75.
  EXPECT_EQ(store.GetInt(R::kUiScaleSetting), 80);
  EXPECT_TRUE(w.HasNoErrors());
}

// Tries each dialog at three window shapes and three interface scales, nine combinations in all,
// and checks that its panel stays inside the root on all four sides. The same dialog object lives
// through all nine, so fitting must follow later changes of size and not just happen once at the
// start.
TEST_F(Dialogs, EveryDialogFitsTheScreenAtEveryShapeAndInterfaceSize) {
  struct Shape {
    float width, height;
  };
  engine::UiSystem& ui = *engine::UiSystem::Find();
  for (const char* name : {"Settings", "Shop", "QuitMenu", "Review", "SureMenu", "SetName",
                           "DailyReward", "LowCoins", "Tutorial"}) {
    const std::string path = std::string(name) == "Tutorial" ? name : std::string("Menues/") + name;
    // Loaded by path instead of through the game manager's factory, so the path must match the
    // template's place: Tutorial lies at the top, the others under "Menues/".
    engine::GameObject* root =
        engine::Instantiate(w.engine().resources().Load<engine::Template>(path));
    ASSERT_NE(root, nullptr) << name;
    auto* panel = dynamic_cast<engine::RectTransform*>(root->transform()->Find("Panel"));
    // The root stands for the room available; the panel inside it is what gets scaled.
    auto* screen = dynamic_cast<engine::RectTransform*>(root->transform());
    ASSERT_NE(panel, nullptr) << name;
    for (Shape shape : {Shape{1280, 720}, {1024, 768}, {1680, 720}}) {
      for (float uiScale : {0.75f, 1.0f, 1.25f}) {
        ui.SetScreenSize({shape.width, shape.height});
        ui.SetUserScale(uiScale);
        // The new size and scale take effect in this frame; bounds read before it would belong to
        // the previous combination.
        w.StepFrames(1);
        const engine::UiRect p = panel->CanvasBounds(), room = screen->CanvasBounds();
        const std::string at = std::string(name) + " at " + std::to_string(shape.width) + "x" +
                               std::to_string(shape.height) + ", ui " + std::to_string(uiScale);
        EXPECT_GE(p.x, room.x) << at;
        EXPECT_GE(p.y, room.y) << at;
        EXPECT_LE(p.xMax(), room.xMax()) << at;
        EXPECT_LE(p.yMax(), room.yMax()) << at;
        // Never shrunk where it fits: the 16:9 window at the designed size shows it as drawn.
        if (shape.width == 1280 && uiScale == 1.0f) {
          EXPECT_FLOAT_EQ(panel->localScale.x, 1.0f) << at;
        }
      }
    }
    engine::Destroy(root);
    w.StepFrames(1);
  }
  // Shrunk, the buttons are still where the pointer finds them.
  ui.SetScreenSize({1024, 768});
  ui.SetUserScale(1.25f);
  ASSERT_NE(Open<game::SettingsListner>(&GM::Instantiate_SettingsMenu, "Settings"), nullptr);
  // Confirms that the panel is really shrunk; otherwise the click below would prove nothing about
  // shrunken buttons.
  EXPECT_LT(w.Find("Settings")->transform()->Find("Panel")->localScale.x, 1.0f);
  ASSERT_TRUE(w.Click("Close"));
  w.StepFrames(1);
  EXPECT_EQ(w.Find("Settings"), nullptr);
  EXPECT_TRUE(w.HasNoErrors());
}

// Watches one rewarded ad from the button to the record: the payment arrives some time after the
// click, exactly once, and the open shop keeps the text it was opened with.
TEST_F(Dialogs, FreeCoinsPaysExactlyOneHundredAndTheShopTextWaitsForTheNextOpening) {
  game::AdsManager* ads = game::AdsManager::instance.get();
  ASSERT_NE(ads, nullptr);
  // The ad needs some time before it is available, so the test waits up to ten seconds for it and
  // stops here if none comes.
  ASSERT_TRUE(w.StepUntil([&] { return ads->isRewardedAdAvailable(); }, 10));
  prefs().GoldCoins() = 250;
  auto* shop = Open<game::ShopListner>(&GM::Instantiate_Shop, "Shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->goldTxt->text, "250");
  ASSERT_TRUE(w.Click("FreeCoins"));
  ASSERT_TRUE(w.StepUntil([&] { return prefs().GoldCoins() != 250; }, 5));
  // The wait above ends at the first change. These extra frames give a second payment the time to
  // appear, which would make 450 instead of 350.
  w.StepFrames(5);
  EXPECT_EQ(prefs().GoldCoins(), 350);
  EXPECT_EQ(shop->goldTxt->text, "250");
  ASSERT_TRUE(w.Click("Close"));
  w.StepFrames(1);
  // A new shop object, which reads the record as it opens; the old pointer is no longer valid
  // after the close.
  shop = Open<game::ShopListner>(&GM::Instantiate_Shop, "Shop");
  EXPECT_EQ(shop->goldTxt->text, "350");
}

TEST_F(Dialogs, QuitClosesOnTheBackKeyAndYesEndsTheAppWithTheRecordSaved) {
  ASSERT_NE(Open<game::QuitGameListner>(&GM::Instantiate_QuitMenu, "QuitMenu"), nullptr);
  w.TapKey(engine::KeyCode::Escape);
  EXPECT_EQ(w.Find("QuitMenu"), nullptr);
  EXPECT_FALSE(w.engine().quitRequested());

  // Changed only in memory, after the first dialog, so the value can reach the file only through a
  // later save.
  prefs().GoldCoins() = 777;
  ASSERT_NE(Open<game::QuitGameListner>(&GM::Instantiate_QuitMenu, "QuitMenu"), nullptr);
  ASSERT_TRUE(w.Click("Yes"));
  EXPECT_TRUE(w.engine().quitRequested());
  // A second store on the same data directory, loading into an empty record, so the 777 has to
  // come from disk and not from the running game.
  game::ProgressStore store(w.dataDir(), {});
  game::Prefs saved;
  store.Load_Binary_Prefs(saved);
  EXPECT_EQ(saved.GoldCoins(), 777);
}

TEST_F(Dialogs, ReviewOpensTheStorePageOnceAndNeverAgain) {
  ASSERT_NE(Open<game::ReviewListner>(&GM::Instantiate_ReviewMenu, "Review"), nullptr);
  ASSERT_TRUE(w.Click("Yes"));
  w.StepFrames(1);
  EXPECT_EQ(w.Find("Review"), nullptr);
  EXPECT_TRUE(prefs().AppRated());
  const auto& opened = w.engine().app().openedUrls();
  // Exactly one page: the press must not open the link twice.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], game::Constants::appLink);
  EXPECT_TRUE(w.HasLine("Review-Pressed"));
  // AppRated is now set, so asking for the dialog again must leave none on screen.
  gm->Instantiate_ReviewMenu();
  w.StepFrames(1);
  EXPECT_EQ(w.Find("Review"), nullptr);
}

TEST_F(Dialogs, TheNameNeedsThreeCharactersNotThreeBytes) {
  auto* dialog = Open<game::SetNameListner>(&GM::Instantiate_SetNameMenu, "SetName");
  ASSERT_NE(dialog, nullptr);
  // Called while the first dialog is still open; the second call must not add another.
  gm->Instantiate_SetNameMenu();  // one at a time
  w.StepFrames(1);
  // Counted over all objects, because Find returns a single object and could not tell one dialog
  // from two. Objects already on their way out do not count.
  int open = 0;
  for (engine::GameObject* go : w.engine().AllObjects())
    if (go->name == "SetName" && !go->IsDestroyRequested()) ++open;
  EXPECT_EQ(open, 1);

  engine::Button& confirm = *dialog->btn;
  // The button's colour when enabled. It must come back after the grey, so the dialog has to keep
  // it and not just tint the image.
  const engine::Color designed{0.2352941f, 0.6039216f, 0.3725490f, 1};
  // Returns the image's present colour, which is the grey only while the button is disabled.
  auto grey = [&] { return confirm.gameObject()->GetComponent<engine::Image>()->color; };
  EXPECT_FALSE(confirm.interactable);
  EXPECT_EQ(grey(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  struct Step {
    const char* text;
    bool enabled;
  };
  // The steps go up and down again, so the button must also be disabled once more. "Zo\xC3\xAB" is
  // four bytes but three characters and passes; "\xC3\xAB\xC3\xAB" is also four bytes but only two
  // characters and does not.
  for (Step s : {Step{"Jo", false},
                 {"Jon", true},
                 {"Jo", false},
                 {"Zo\xC3\xAB", true},
                 {"\xC3\xAB\xC3\xAB", false}}) {
    // The text is set from code and not typed, so the check is called by hand.
    dialog->field->text = s.text;
    dialog->CheckReq();
    EXPECT_EQ(confirm.interactable, s.enabled) << s.text;
    engine::Color c = grey();
    // Red alone tells the two colours apart: 0.5 when grey, about 0.235 when enabled.
    EXPECT_EQ(c.r == 0.5f, !s.enabled) << s.text;
    if (s.enabled) {
      EXPECT_NEAR(c.r, designed.r, 1e-4) << s.text;
    }
  }
  // The last step left a name that is too short and a disabled button; Confirm needs a valid name
  // again.
  dialog->field->text = "Zo\xC3\xAB";
  dialog->CheckReq();
  ASSERT_TRUE(w.Click("Confirm"));
  w.StepFrames(1);
  EXPECT_EQ(w.Find("SetName"), nullptr);
}

TEST_F(Dialogs, TheRewardPictureNeverDrawsTheLastOneAndASinglePictureIsUsed) {
  std::set<std::string> shown;
  // Enough draws to make chance harmless: if all three pictures were equally likely, the third
  // would stay unseen in 40 draws less than once in ten million runs.
  for (int i = 0; i < 40; ++i) {
    gm->Instantiate_Reward();
    w.StepFrames(1);
    engine::GameObject* go = w.Find("RewardEffect");
    ASSERT_NE(go, nullptr);
    auto* r = go->GetComponent<game::RewardListner>();
    ASSERT_EQ(r->rewardImages.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
      if (r->img->sprite == r->rewardImages[k]) shown.insert(std::to_string(k));
    engine::Destroy(go);
    w.StepFrames(1);
  }
  // Both checks in one: index 2 is never drawn, and each of the other two is drawn at least once.
  EXPECT_EQ(shown, (std::set<std::string>{"0", "1"}));

  gm->Instantiate_Reward();
  // No frame is stepped before the list is replaced, because the picture is chosen when the dialog
  // starts.
  engine::GameObject* go = w.Find("RewardEffect");
  auto* r = go->GetComponent<game::RewardListner>();
  // Takes the third picture, which the loop above never showed, so seeing it now can only come
  // from the single-picture case. Leaving out the last entry of a list of one would leave nothing
  // to draw from.
  auto only = r->rewardImages[2];
  r->rewardImages = {only};
  w.StepFrames(1);
  EXPECT_EQ(r->img->sprite, only);
}

}  // namespace
}  // namespace dialogstest
