// The message popups and the consent popup, on the game's own templates over the real start
// scene.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "app/game_systems.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "menus/popup_msg_listner.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/application.h"
#include "platform/engine/registry.h"
#include "platform/ui/text.h"
#include "tests/support/headless_world.h"

namespace {

/// Closes a popup from inside a frame's updates once `at` seconds of game time have passed, so
/// the close and a freeze falling due land in the same frame.
class Closer : public engine::Behaviour {
  VH_COMPONENT(Closer)
 public:
  engine::Ref<game::PopupMsgListner> popup;
  double at = 0;
  void Update() override {
    if (popup && engine::Time::time() >= at) popup->OnPress_Close();
  }
};

class Popup : public ::testing::Test {
 protected:
  static vhtest::HeadlessWorld::Options Options() {
    vhtest::HeadlessWorld::Options o;
    o.fps = 64;
    o.installSystems = game::InstallGameSystems;
    o.registerTypes = [] {
      game::RegisterAllTypes();
      engine::Registry::Get().Component<Closer>();
    };
    return o;
  }
  void SetUp() override {
    ASSERT_TRUE(w.LoadScene(0));
    w.StepFrames(1);  // the first launch: the consent popup is up
    gm = game::Toolbox::GameManager();
    ASSERT_NE(gm, nullptr);
  }
  /// The consent popup of the first launch would cover the message popups.
  void CloseConsent() {
    engine::Destroy(w.Find("Consent"));
    w.StepFrames(1);
  }
  game::PopupMsgListner* Open(const char* message) {
    gm->InstantiatePopup_Message(message);
    engine::GameObject* go = w.Find("Popup-Msg");
    return go ? go->GetComponent<game::PopupMsgListner>() : nullptr;
  }
  bool Frozen() const { return engine::Time::timeScale() == 0 && engine::AudioListener::pause(); }

  vhtest::HeadlessWorld w{Options()};
  game::GameManager* gm = nullptr;
};

TEST_F(Popup, FreezesOnlyWhenLeftOpenPastItsDelayAndCloseAlwaysUnfreezes) {
  CloseConsent();
  struct Case {
    double openFor;
    bool frozenBeforeClose;
  };
  for (Case c : {Case{1.0, false}, Case{2.0, true}}) {
    game::PopupMsgListner* popup = Open("This level is locked.");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->msgTxt->text, "This level is locked.");
    // Frozen time does not move, so step the unscaled clock in frames.
    w.StepSeconds(c.openFor);
    EXPECT_EQ(Frozen(), c.frozenBeforeClose) << c.openFor;
    EXPECT_TRUE(w.Click("Close"));
    w.StepFrames(1);
    EXPECT_EQ(w.Find("Popup-Msg"), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
    w.StepSeconds(2);  // nothing left to freeze the game later
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
}

TEST_F(Popup, ClosingSetsNormalSpeedEvenWhenSomethingElseHadFrozenTheGame) {
  CloseConsent();
  gm->Instantiate_PaneltyMsg("Penalty!");
  engine::GameObject* go = w.Find("Panelty-Msg");
  ASSERT_NE(go, nullptr);
  EXPECT_FALSE(go->GetComponent<game::PopupMsgListner>()->isPopupMsg);
  EXPECT_EQ(go->GetComponent<game::PopupMsgListner>()->msgTxt->text, "Penalty!");
  engine::Time::SetTimeScale(0);
  EXPECT_TRUE(w.Click("Close"));
  w.StepFrames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(Popup, AFreezeDueInTheFrameOfTheCloseDoesNotOutliveThePopup) {
  CloseConsent();
  game::PopupMsgListner* popup = Open("Sorry! You don't have enough money.");
  ASSERT_NE(popup, nullptr);
  auto* closer = w.engine().CreateGameObject("Closer")->AddComponent<Closer>();
  closer->popup = popup;
  closer->at = engine::Time::time() + game::PopupMsgListner::kFreezeDelay;
  w.StepSeconds(2);
  EXPECT_EQ(w.Find("Popup-Msg"), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(Popup, PrivacyPolicyOpensTheDocumentAndKeepsTheConsentOpen) {
  ASSERT_NE(w.Find("Consent"), nullptr);
  game::SoundManager* sound = game::Toolbox::Soundmanager();
  ASSERT_NE(sound->buttonPressYes, nullptr);
  EXPECT_TRUE(w.Click("PrivacyPolicy"));
  w.StepFrames(1);
  const auto& opened = w.engine().app().openedUrls();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], game::Constants::privacyPolicy);
  EXPECT_NE(w.Find("Consent"), nullptr);
  auto shots = sound->audioo->View().oneShots;
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots.back(), sound->buttonPressYes->pcm());
}

}  // namespace
