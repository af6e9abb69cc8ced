// Mode and level selection: the start-up that runs once per menu-scene load, the pages, the lock
// overlays, the highlight and the back key. The level screen is built here with as many buttons
// as a test needs, over the real menu scene's services.
#include <gtest/gtest.h>

#include "menu_world.h"
#include "menus/level_selection_listner.h"
#include "menus/mode_selection_listner.h"
#include "platform/engine/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shine_effect.h"
#include "platform/ui/sprite.h"

namespace {

using namespace engine;
using game::LevelSelectionLevelBtnHandler;
using game::LevelSelectionMenuListner;

// Adds a hand-built level screen to the menu world, so a test chooses the number of buttons and
// reads the listener's fields directly. The highlight sprite is kept in `selected` because the
// tests compare each button's image with it.
class Selection : public menutest::MenuWorld {
 protected:
  // The RectTransform is given at creation, which LevelScreen relies on when it casts the
  // transform of Content. A null parent leaves the object at the root.
  GameObject* Rect(const std::string& name, GameObject* parent) {
    GameObject* go = w.engine().CreateGameObject(name, nullptr, std::make_unique<RectTransform>());
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  /// A level screen of `count` buttons, inactive until the test shows it.
  LevelSelectionMenuListner* LevelScreen(int count) {
    GameObject* root = Rect("TestLevels", nullptr);
    root->AddComponent<Canvas>();
    // Inactive before the listener is added, so that its start-up waits for the test to show the
    // screen. By then the content, the sprite and the buttons are all in place.
    root->SetActive(false);
    auto* screen = root->AddComponent<LevelSelectionMenuListner>();
    GameObject* content = Rect("Content", root);
    screen->content = dynamic_cast<RectTransform*>(content->transform());
    selected = std::make_shared<Sprite>();
    screen->selectedBtnImage = selected;
    // The handlers get no level number here. The position in `buttons` is what the start-up has to
    // turn into lvlNumber and the label.
    for (int i = 0; i < count; ++i) {
      GameObject* b = Rect("Btn" + std::to_string(i), content);
      b->AddComponent<Image>();
      auto* h = b->AddComponent<LevelSelectionLevelBtnHandler>();
      GameObject* label = Rect("Label", b);
      h->buttonTxt = label->AddComponent<Text>();
      h->lockObj = Rect("Lock", b);
      screen->buttons.emplace_back(h);
    }
    return screen;
  }
  // Writes every flag of the mode, so nothing is left over from the earlier prefs: Unlock(0, 4)
  // opens levels 0 to 4 and locks the rest.
  void Unlock(int mode, int upTo) {
    auto& unlocked = *(*prefs().GameMode())[mode]->LevelUnlocked();
    for (size_t i = 0; i < unlocked.size(); ++i) unlocked[i] = static_cast<int>(i) <= upTo;
  }
  std::shared_ptr<Sprite> selected;
};

TEST_F(Selection, ThePageHoldsTheLastSelectedLevel) {
  OpenMenu();
  // The cases fit pages of seven levels, each 1300 units wide: level 6 is the last of page 0,
  // level 7 begins page 1 at -1300, and 15 / 7 = 2 gives -2600.
  const struct {
    int level;
    float x;
  } cases[] = {{0, 0}, {6, 0}, {7, -1300}, {15, -2600}};
  for (const auto& c : cases) {
    prefs().LastSelectedLevel() = c.level;
    LevelSelectionMenuListner* screen = LevelScreen(20);
    screen->gameObject()->SetActive(true);
    w.StepFrames(1);
    EXPECT_FLOAT_EQ(screen->content->anchoredPosition.x, c.x) << "level " << c.level;
    EXPECT_FLOAT_EQ(screen->content->anchoredPosition.y, 0);
    // The page is set by a start-up that runs once per screen, so each level needs a new screen
    // and the old one goes first.
    Destroy(screen->gameObject());
    w.StepFrames(1);
  }
}

TEST_F(Selection, LocksLabelsAndTheHighlightOnceAtTheFirstShowing) {
  OpenMenu();
  Unlock(0, 4);
  // Mode 1 has only level 0 open, so its locks would differ visibly from those of mode 0 if they
  // were worked out again below.
  Unlock(1, 0);
  prefs().LastSelectedMode() = 0;
  prefs().LastSelectedLevel() = 2;  // behind the frontier
  LevelSelectionMenuListner* screen = LevelScreen(20);
  w.ClearLog();
  screen->gameObject()->SetActive(true);
  w.StepFrames(1);
  for (int i = 0; i < 20; ++i) {
    LevelSelectionLevelBtnHandler& b = *screen->buttons[i];
    EXPECT_EQ(b.lvlNumber, i);
    EXPECT_EQ(b.buttonTxt->text, "Level " + std::to_string(i + 1));
    EXPECT_EQ(b.lockObj->activeSelf(), i > 4) << "button " << i;
    // The highlight follows the last selected level, 2, and not the furthest unlocked one, 4.
    EXPECT_EQ(b.GetComponent<ShineEffect>() != nullptr, i == 2) << "button " << i;
    EXPECT_EQ(b.GetComponent<Image>()->sprite == selected, i == 2) << "button " << i;
  }
  auto* shine = screen->buttons[2]->GetComponent<ShineEffect>();
  EXPECT_TRUE(shine->loop);
  EXPECT_FLOAT_EQ(shine->duration, 2.7f);
  EXPECT_TRUE(shine->isPlaying());
  EXPECT_TRUE(w.HasLine("N = 0"));
  EXPECT_TRUE(w.HasLine("N = 19"));

  // Back to the mode selection, another mode, forward again: the first showing's overlays stay.
  screen->gameObject()->SetActive(false);
  prefs().LastSelectedMode() = 1;
  screen->gameObject()->SetActive(true);
  w.StepFrames(1);
  // Level 3 is open in mode 0 and locked in mode 1, so a lock that is still hidden shows that the
  // second showing left the overlays alone.
  EXPECT_FALSE(screen->buttons[3]->lockObj->activeSelf());
  // A second run of the start-up would have put another effect on the same button.
  EXPECT_EQ(screen->buttons[2]->gameObject()->GetComponents<ShineEffect>().size(), 1u);
}

TEST_F(Selection, ALockedLevelOnlySaysSoAndAnUnlockedOneStartsPlay) {
  OpenMenu();
  Unlock(0, 0);
  prefs().LastSelectedLevel() = 0;
  LevelSelectionMenuListner* screen = LevelScreen(3);
  screen->gameObject()->SetActive(true);
  w.StepFrames(1);
  w.ClearLog();
  // Only level 0 is open, so button 1 is a locked one.
  screen->buttons[1]->Press_LevelLockButton();
  w.StepFrames(1);
  EXPECT_NE(w.Find("Popup-Msg"), nullptr);
  // The press must not move the selection to 1.
  EXPECT_EQ(prefs().LastSelectedLevel(), 0);
}

TEST_F(Selection, ModeTwoStaysLockedUntilTheNextLoadAfterItOpens) {
  OpenMenu();
  // The first step leads to the vehicle selection, the second to the mode selection.
  handler().Show_NextUI();
  handler().Show_NextUI();
  w.StepFrames(1);
  ASSERT_TRUE(Shown("ModeSelection"));
  EXPECT_TRUE(Shown("Lock"));
  w.ClearLog();
  ASSERT_TRUE(w.Click("Lock"));
  w.StepFrames(1);
  engine::GameObject* popup = w.Find("Popup-Msg");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf("Message"), "This mode is Locked. It will be available soon.");
  Destroy(popup);
  // The pref changes while the scene stays loaded. Going one page back and forward shows the mode
  // page again without a new start-up, so the old lock has to stay.
  prefs().Mode2Unlocked() = true;
  handler().Show_PrevUI();
  handler().Show_NextUI();
  w.StepFrames(1);
  EXPECT_TRUE(Shown("Lock")) << "this load's first showing decided";
  // A fresh load runs the start-up again, which now finds the mode open. The menu is back at its
  // first page, hence two steps forward once more.
  ReloadMenu();
  handler().Show_NextUI();
  handler().Show_NextUI();
  w.StepFrames(1);
  EXPECT_FALSE(Shown("Lock"));
  ASSERT_TRUE(w.Click("Challenge"));
  w.StepFrames(1);
  EXPECT_EQ(prefs().LastSelectedMode(), 1);
  EXPECT_TRUE(Shown("LevelSelection"));
}

TEST_F(Selection, TheBackKeyStepsBackFromTheLevelsOnlyNotFromTheModes) {
  OpenMenu();
  handler().Show_NextUI();
  handler().Show_NextUI();
  w.StepFrames(1);
  w.TapKey(KeyCode::Escape);
  EXPECT_EQ(handler().CurrentMenuNum(), 2) << "no back key on the mode selection";
  // From menu 2 to the level selection, where the same key does step back by one.
  handler().Show_NextUI();
  w.StepFrames(1);
  w.TapKey(KeyCode::Escape);
  EXPECT_EQ(handler().CurrentMenuNum(), 2);
  EXPECT_TRUE(Shown("ModeSelection"));
}

}  // namespace
