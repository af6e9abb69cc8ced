// The screen factory's extra duties, with small fixture templates standing in for the screens of
// later subsystems.
#include "core/common_methods.h"
#include "core/screen_messages.h"
#include "core_world.h"

namespace {

using coretest::CoreWorld;

/// Stands in for the player-name dialog's controller.
class SetNameListner : public engine::Behaviour, public game::NameEntryScreen {
  VH_COMPONENT(SetNameListner)
 public:
  void Click_SetName() override {}
};

/// Stands in for the tutorial dialogue's controller: notes the message it was given.
class TutorialListner : public engine::Behaviour, public game::TutorialMessage {
  VH_COMPONENT(TutorialListner)
 public:
  std::string msg;
  int charac = -1;
  void UpdateMsg(std::string str, int c) override {
    msg = std::move(str);
    charac = c;
  }
};

/// Stands in for the passenger message's controller.
class PassengerMsgListner : public engine::Behaviour, public game::RideMessage {
  VH_COMPONENT(PassengerMsgListner)
 public:
  std::string summary;
  void UpdateMsg(std::string n, std::string d, std::string desc, float t, float s) override {
    summary = n + "|" + d + "|" + desc + "|" + std::to_string(static_cast<int>(t)) + "|" +
              std::to_string(static_cast<int>(s));
  }
};

class Factory : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Registry::Get().Component<SetNameListner>();
    engine::Registry::Get().Component<TutorialListner>();
    engine::Registry::Get().Component<PassengerMsgListner>();
    w.Launch(0);
    w.Frames(1);
    gm = game::Toolbox::GameManager();
    ASSERT_NE(gm, nullptr);
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (engine::GameObject* go : w.eng().AllObjects())
      if (go->name == name && !go->IsDestroyRequested()) ++n;
    return n;
  }
  CoreWorld w;
  game::GameManager* gm = nullptr;
};

TEST_F(Factory, ReviewDialogOpensOnlyWhileTheAppIsNotRated) {
  gm->Instantiate_ReviewMenu();
  EXPECT_EQ(Count("Review"), 1);
  game::Toolbox::DB()->prefs.AppRated() = true;
  gm->Instantiate_ReviewMenu();
  EXPECT_EQ(Count("Review"), 1);
}

TEST_F(Factory, NameDialogOpensAtMostOnce) {
  gm->Instantiate_SetNameMenu();
  gm->Instantiate_SetNameMenu();
  EXPECT_EQ(Count("SetName"), 1);
  engine::Destroy(w.Find("SetName"));
  w.Frames(1);
  gm->Instantiate_SetNameMenu();
  EXPECT_EQ(Count("SetName"), 1);
}

TEST_F(Factory, TutorialDialogueIsReplacedByAnEmptyOneOrGivenItsMessage) {
  gm->InstantiatePopup_Tutorial("Press the pedal", 2);
  auto* first = w.Find("Tutorial_Msg")->GetComponent<TutorialListner>();
  EXPECT_EQ(first->msg, "Press the pedal");
  EXPECT_EQ(first->charac, 2);
  engine::Ref<TutorialListner> old(first);
  gm->InstantiatePopup_Tutorial();
  w.Frames(1);
  EXPECT_FALSE(old);
  ASSERT_EQ(Count("Tutorial_Msg"), 1);
  EXPECT_EQ(w.Find("Tutorial_Msg")->GetComponent<TutorialListner>()->msg, "");
}

TEST_F(Factory, RideMessageGetsAllFiveValues) {
  gm->InstantiateRide_Msg("Ana", "Harbour", "Late for the ferry", 90, 60);
  EXPECT_EQ(w.Find("Ride-Msg")->GetComponent<PassengerMsgListner>()->summary,
            "Ana|Harbour|Late for the ferry|90|60");
}

TEST_F(Factory, MissingTemplateLeavesAnErrorLineAndCreatesNothing) {
  size_t objects = w.eng().AllObjects().size();
  gm->Instantiate_Shop();
  EXPECT_EQ(w.eng().AllObjects().size(), objects);
  ASSERT_FALSE(w.Errors().empty());
  EXPECT_NE(w.Errors().back().find("Menues/Shop"), std::string::npos) << w.Errors().back();
}

TEST_F(Factory, EndScreensAppearAfterTheirDelayOfGameTime) {
  gm->Instantiate_LevelComplete(1);
  w.Seconds(0.9);
  EXPECT_EQ(Count("LevelComplete"), 0);
  // Frozen time holds the delay back.
  engine::Time::SetTimeScale(0);
  w.Seconds(5);
  EXPECT_EQ(Count("LevelComplete"), 0);
  engine::Time::SetTimeScale(1);
  w.Seconds(0.2);
  EXPECT_EQ(Count("LevelComplete"), 1);
  EXPECT_EQ(w.Find("LevelComplete")->scene(), w.eng().scenes().activeScene());
}

TEST_F(Factory, CommonMethodsFireOnStartAfterTheDelayAndDestroyLater) {
  engine::GameObject* go = w.eng().CreateGameObject("Common");
  auto* common = go->AddComponent<game::CommonMethods>();
  common->startDelay = 2;
  int fired = 0;
  common->onStart.AddListener([&] { ++fired; });
  w.Seconds(1.9);
  EXPECT_EQ(fired, 0);
  w.Seconds(0.2);
  EXPECT_EQ(fired, 1);
  w.Seconds(3);
  EXPECT_EQ(fired, 1);

  engine::Ref<engine::GameObject> ref(go);
  common->DestroyAfterDelay(0.5f);
  w.Seconds(0.4);
  EXPECT_TRUE(ref);
  w.Seconds(0.2);
  EXPECT_FALSE(ref);
}

}  // namespace
