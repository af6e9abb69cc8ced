// The in-level prompts and the tutorial dialogue: the step panel's steps, its closing and its
// failures; the ride message's numbers; the typed dialogue's timing, pause, characters and
// buttons, through the game's own templates and the screen factory.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "hud/tutorial/tutorial_listner.h"
#include "level/prompts/game_play_tutorial.h"
#include "level/prompts/passenger_msg_listner.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/size_and_shake.h"
#include "presentation_world.h"

namespace prestest {
namespace {

// The pointers here are raw and refer to objects made in the test's World, so a Panel must not be
// used after that World is gone. `pointers` keeps creation order: entry i belongs to description
// i.
struct Panel {
  engine::GameObject* root;
  game::GamePlayTutorial* tutorial;
  engine::Text* text;
  std::vector<engine::GameObject*> pointers;
};

/// An inactive tutorial panel with its text box and `pointerCount` inactive pointers.
Panel MakePanel(World& w, std::vector<std::string> steps, int pointerCount) {
  Panel p;
  // The root starts inactive so that the component added below gets its fields before it ever
  // runs. Activating the root is what shows the first description, which is why the tests call
  // SetActive(true) only after this helper returns.
  p.root = w.MakeInactive("Tutorial Panel");
  p.text = w.Make("Text", {}, p.root)->AddComponent<engine::Text>();
  engine::GameObject* pointers = w.Make("Pointers", {}, p.root);
  for (int i = 0; i < pointerCount; ++i) {
    // Pointers are parented in index order, because the tutorial is given only their common
    // parent.
    p.pointers.push_back(w.Make("Pointer" + std::to_string(i), {}, pointers));
    p.pointers.back()->SetActive(false);
  }
  p.tutorial = p.root->AddComponent<game::GamePlayTutorial>();
  p.tutorial->textbox = p.text;
  p.tutorial->AllDescriptions = std::move(steps);
  p.tutorial->Pointers = pointers;
  return p;
}

// Reads each pointer's own flag and not its state in the hierarchy, so the result still tells the
// pointers apart after the panel root has been closed.
std::vector<bool> Shown(const Panel& p) {
  std::vector<bool> out;
  for (auto* ptr : p.pointers) out.push_back(ptr->activeSelf());
  return out;
}

TEST(GamePlayTutorial, StepsThroughThreeDescriptionsWithAPulsingPointerThenCloses) {
  World w;
  Panel p = MakePanel(w, {"Steer", "Brake", "Park"}, 3);
  p.root->SetActive(true);
  EXPECT_EQ(p.text->text, "Steer");
  EXPECT_EQ(Shown(p), (std::vector<bool>{true, false, false}));
  // The pointer shown on opening gets no pulse; the animation is added to pointers reached by a
  // press.
  EXPECT_EQ(p.pointers[0]->GetComponent<game::SizeAnimation>(), nullptr);

  p.tutorial->OnPress_Tutorial();
  EXPECT_EQ(p.text->text, "Brake");
  EXPECT_EQ(Shown(p), (std::vector<bool>{false, true, false}));
  auto* pulse = p.pointers[1]->GetComponent<game::SizeAnimation>();
  ASSERT_NE(pulse, nullptr);
  EXPECT_FLOAT_EQ(pulse->speed, 0.007f);
  EXPECT_FLOAT_EQ(pulse->minSize, 0.9f);
  EXPECT_FLOAT_EQ(pulse->maxSize, 1);
  // The largest size is the resting scale of 1, so a running pulse shows as a scale below 1 after
  // a few frames.
  w.Frames(3);
  EXPECT_LT(p.pointers[1]->transform()->localScale.x, 1);  // it pulses

  p.tutorial->OnPress_Tutorial();
  EXPECT_EQ(p.text->text, "Park");
  EXPECT_EQ(Shown(p), (std::vector<bool>{false, false, true}));
  EXPECT_NE(p.pointers[2]->GetComponent<game::SizeAnimation>(), nullptr);

  // With three descriptions the third press finds no next step, so it closes the root and leaves
  // text and pointers as they were.
  p.tutorial->OnPress_Tutorial();
  EXPECT_FALSE(p.root->activeSelf());
  EXPECT_EQ(Shown(p), (std::vector<bool>{false, false, true}));  // the last pointer stays
  EXPECT_TRUE(w.Errors().empty());

  // Opened again after it closed: an index error, and nothing changes.
  p.root->SetActive(true);
  EXPECT_EQ(w.Errors().size(), 1u);
  EXPECT_EQ(p.text->text, "Park");
  EXPECT_EQ(Shown(p), (std::vector<bool>{false, false, true}));
}

TEST(GamePlayTutorial, OneDescriptionClosesOnTheFirstPress) {
  World w;
  Panel p = MakePanel(w, {"Park in the bay"}, 1);
  p.root->SetActive(true);
  p.tutorial->OnPress_Tutorial();
  EXPECT_FALSE(p.root->activeSelf());
  EXPECT_TRUE(w.Errors().empty());
}

TEST(GamePlayTutorial, AMissingPointerFailsAfterTheTextChangedAndThePreviousWasHidden) {
  World w;
  // Two descriptions share one pointer. The press writes "Brake" and hides pointer 0 before it
  // fails on the absent pointer 1, so both changes remain visible after the error.
  Panel p = MakePanel(w, {"Steer", "Brake"}, 1);
  p.root->SetActive(true);
  // Pressed through its button, as in the game: the binding's failure becomes an error line.
  auto* next = w.Make("Next", {}, p.root)->AddComponent<engine::Button>();
  // The binding names its method by a string, so the compiler will not notice if the method is
  // renamed; this text has to follow it.
  next->onClick.AddBinding(p.root, "OnPress_Tutorial");
  next->Press();
  EXPECT_EQ(p.text->text, "Brake");
  EXPECT_FALSE(p.pointers[0]->activeSelf());
  EXPECT_EQ(w.Errors().size(), 1u);
}

TEST(PassengerMsgListner, WritesTheNumbersInTheGeneralFormat) {
  struct Case {
    float value;
    const char* shown;
  };
  // Numbers keep up to seven significant digits. 1234567 has exactly seven and prints whole, while
  // 12345678 has eight, so it is rounded to 1.234568 and takes the exponent form. 0.1f prints
  // without the float's trailing error digits.
  for (Case k : {Case{120, "120"}, Case{40.5f, "40.5"}, Case{60, "60"}, Case{2.5f, "2.5"},
                 Case{0.1f, "0.1"}, Case{1234567, "1234567"}, Case{12345678, "1.234568E+07"}})
    EXPECT_EQ(game::PassengerMsgListner::GeneralNumber(k.value), k.shown) << k.value;
}

TEST(PassengerMsgListner, TheFactoryFillsTheRideMessageAndCloseDestroysItWithASound) {
  World w(kGameAssets);
  game::SoundManager* sound = w.Services();
  game::Toolbox::GameManager()->InstantiateRide_Msg("Mara", "Harbour", "Late for the ferry", 120,
                                                    40.5f);
  auto* msg = w.engine().FindObjectOfType<game::PassengerMsgListner>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->passengerName->text, "Mara");
  EXPECT_EQ(msg->destination->text, "Harbour");
  EXPECT_EQ(msg->description->text, "Late for the ferry");
  EXPECT_EQ(msg->timeLimit->text, "120");
  EXPECT_EQ(msg->speedLimit->text, "40.5");

  // The reference is taken before the click because `msg` dangles once the screen is destroyed;
  // the reference then tests false instead.
  engine::Ref<engine::GameObject> screen(msg->gameObject());
  ASSERT_TRUE(w.hw().Click("Close"));
  // The click only starts the closing; a frame has to run before the object counts as gone.
  w.Frames(1);
  EXPECT_FALSE(screen);
  auto shots = sound->audioo->View().oneShots;
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0], sound->buttonPressYes->pcm());
}

struct Dialogue {
  /// At 20 frames a second each 0.05 s wait is exactly one frame.
  explicit Dialogue(double fps = 64) : w(kGameAssets, fps) { sound = w.Services(); }
  World w;
  game::SoundManager* sound = nullptr;
  game::TutorialListner* tut = nullptr;

  // Finds the dialogue but does not create one, so it must follow InstantiatePopup_Tutorial. Call
  // it again when another dialogue replaces the first, since `tut` keeps pointing at the old one
  // until then.
  game::TutorialListner* Open() {
    tut = w.engine().FindObjectOfType<game::TutorialListner>();
    return tut;
  }
  // Needs a successful Open() first. It returns the live text and not a copy, so the value changes
  // as frames run.
  const std::string& Typed() const { return tut->msgTxt->text; }
};

TEST(TutorialListner, TwentyCharactersAreCompleteAfterNinetyFiveHundredths) {
  Dialogue d(20);
  const std::string message = "Park it in bay four.";
  ASSERT_EQ(message.size(), 20u);
  game::Toolbox::GameManager()->InstantiatePopup_Tutorial(message, 2);
  ASSERT_NE(d.Open(), nullptr);
  d.w.Frames(1);  // start-up: the first character at once
  ASSERT_EQ(d.Typed(), "P");
  // The clock is read once the first character is already there. The other 19 each cost one wait,
  // so the end is due after 19 x 0.05 = 0.95 s.
  const float started = d.w.Time();
  EXPECT_EQ(d.tut->titleTxt->text, "Welcome to Dured Erud 2020.");
  EXPECT_TRUE(d.tut->titleTxt->gameObject()->activeSelf());
  EXPECT_TRUE(d.tut->nextBtn->gameObject()->activeSelf());
  // The two-argument form shows its character together with character 0.
  EXPECT_TRUE(d.tut->character[0]->activeSelf());
  EXPECT_FALSE(d.tut->character[1]->activeSelf());
  EXPECT_TRUE(d.tut->character[2]->activeSelf());
  // The Next button bobs to draw the eye.
  auto* next = static_cast<engine::RectTransform*>(d.tut->nextBtn->transform());
  const float restY = next->anchoredPosition.y;
  // These four frames also type characters, which does no harm because the duration is measured
  // from `started`.
  d.w.Frames(4);
  EXPECT_GT(next->anchoredPosition.y, restY);

  while (d.Typed() != message && d.w.Time() < started + 3) d.w.Frames(1);
  // The loop above gives up after 3 s, so stalled typing fails here instead of hanging the test.
  EXPECT_NEAR(d.w.Time() - started, 0.95f, 1e-4);
  EXPECT_TRUE(d.w.Errors().empty()) << d.w.Errors().front();
}

TEST(TutorialListner, ThePauseHaltsTheTypingAndResumingGoesOnFromTheNextCharacter) {
  Dialogue d;
  game::Toolbox::GameManager()->InstantiatePopup_Tutorial("ABCDEFGHIJKLMNOPQRST", 0);
  d.Open();
  d.w.Seconds(0.3);
  const size_t typed = d.Typed().size();
  // A 0.05 s wait is 3.2 frames at 64 a second and may take four whole ones, or 0.0625 s. The
  // bound is therefore well below the six waits that 0.3 s would hold exactly.
  EXPECT_GT(typed, 3u);
  engine::Time::SetTimeScale(0);
  d.w.Seconds(2);
  EXPECT_EQ(d.Typed().size(), typed);
  engine::Time::SetTimeScale(1);
  // Slightly longer than one wait and much shorter than two, so exactly one more letter may
  // appear.
  d.w.Seconds(0.06);
  EXPECT_EQ(d.Typed(), std::string("ABCDEFGHIJKLMNOPQRST").substr(0, typed + 1));
}

TEST(TutorialListner, TheNoArgumentFormLeavesOnlyTheNewDialogueTypingItsTemplateMessage) {
  Dialogue d;
  game::GameManager* gm = game::Toolbox::GameManager();
  gm->InstantiatePopup_Tutorial();
  d.w.Frames(1);
  // Held as a reference because the second call destroys this dialogue, and only a reference can
  // be asked about that afterwards.
  engine::Ref<game::TutorialListner> first(d.Open());
  ASSERT_TRUE(first);
  gm->InstantiatePopup_Tutorial();
  d.w.Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(d.w.engine().FindObjectsOfType<game::TutorialListner>().size(), 1u);
  ASSERT_NE(d.Open(), nullptr);
  // At four frames a character, ten seconds hold about 160 characters; a longer template message
  // needs a longer run here.
  d.w.Seconds(10);
  EXPECT_EQ(d.Typed(), d.tut->Story());
  EXPECT_GT(d.Typed().size(), 20u);
  EXPECT_TRUE(d.w.Errors().empty()) << d.w.Errors().front();
}

TEST(TutorialListner, NextClosesWithTheSoundAndLeavesTheHudCloseIsSilentAndShowsIt) {
  struct Case {
    const char* button;
    bool sound;
    bool hudShown;
  };
  for (Case k : {Case{"Next", true, false}, Case{"Close", false, true}}) {
    Dialogue d;
    engine::GameObject* hud = nullptr;
    d.w.LevelRun(&hud);
    // The HUD is hidden first, so finding it active at the end can only come from the button under
    // test.
    hud->SetActive(false);
    game::Toolbox::GameManager()->InstantiatePopup_Tutorial("Hi", 0);
    engine::Ref<engine::GameObject> screen(d.Open()->gameObject());
    d.w.Frames(1);
    engine::Button* b =
        std::string(k.button) == "Next" ? d.tut->nextBtn.get() : d.tut->closeBtn.get();
    b->Press();
    d.w.Frames(1);
    EXPECT_FALSE(screen) << k.button;
    // Each case builds its own Dialogue, so the count of sounds starts afresh and the silent
    // button must leave it at zero.
    EXPECT_EQ(d.sound->audioo->View().oneShots.size(), k.sound ? 1u : 0u) << k.button;
    EXPECT_EQ(hud->activeSelf(), k.hudShown) << k.button;
    EXPECT_TRUE(d.w.Errors().empty()) << d.w.Errors().front() << k.button;
  }
}

TEST(TutorialListner, CloseOutsideALevelRunJustCloses) {
  Dialogue d;
  // LevelRun is not called here, so Close has no level HUD to show and must still finish without
  // an error line.
  game::Toolbox::GameManager()->InstantiatePopup_Tutorial("", 1);
  engine::Ref<engine::GameObject> screen(d.Open()->gameObject());
  d.w.Frames(2);
  EXPECT_EQ(d.Typed(), "");  // an empty message types nothing
  d.tut->closeBtn->Press();
  d.w.Frames(1);
  EXPECT_FALSE(screen);
  EXPECT_TRUE(d.w.Errors().empty()) << d.w.Errors().front();
}

TEST(TutorialListner, TypesWholeCharactersOfAccentedText) {
  Dialogue d;
  // In UTF-8 the first letter takes two bytes, so typing byte by byte would show half a character
  // after the first frame.
  game::Toolbox::GameManager()->InstantiatePopup_Tutorial("Ça va", 0);
  d.Open();
  d.w.Frames(1);
  EXPECT_EQ(d.Typed(), "Ç");
  d.w.Seconds(1);
  EXPECT_EQ(d.Typed(), "Ça va");
}

}  // namespace
}  // namespace prestest
