// The progress notes of the SDK's ad events, and where notes go.
#include "ads_world.h"
#include "platform/ui/text.h"

namespace adstest {
namespace {

using engine::ads::AdError;
using engine::ads::AdErrorCode;
using engine::ads::AdEvent;
using game::AdsManager;

using AdsManagerEvents = AdsWorld;

// Calls the three handlers directly, once for each of the four ad kinds, and compares the complete
// list of notes: a heading, then a line for the kind. The trailing space in "VAD Available " is
// part of the expected text.
TEST_F(AdsManagerEvents, EachEventWritesItsHeadingThenTheNoteOfItsKind) {
  struct Case {
    const char* handler;
    AdKind kind;
    Strings notes;
  };
  // The message of the AdError built below, followed by its code: kNoFill appears as 3.
  const std::string err = "nothing to serve (code 3)";
  const Case cases[] = {
      {"available", AdKind::kBanner, {"OnAD Available", "BAD Available"}},
      {"available", AdKind::kVideo, {"OnAD Available", "VAD Available "}},
      {"available", AdKind::kInterstitial, {"OnAD Available", "IAD Available"}},
      {"available", AdKind::kRewarded, {"OnAD Available", "RAD Available"}},
      {"not available", AdKind::kBanner, {"OnAD not Available", "BAD NOFILL - " + err}},
      {"not available", AdKind::kVideo, {"OnAD not Available", "VAD NOFILL - " + err}},
      {"not available", AdKind::kInterstitial, {"OnAD not Available", "IAD NOFILL - " + err}},
      {"not available", AdKind::kRewarded, {"OnAD not Available", "RAD NOFILL - " + err}},
      {"error", AdKind::kBanner, {"OnAD Error", "BAD Error - " + err}},
      {"error", AdKind::kVideo, {"OnAD Error", "VAD Error - " + err}},
      {"error", AdKind::kInterstitial, {"OnAD Error", "IAD Error - " + err}},
      {"error", AdKind::kRewarded, {"OnAD Error", "RAD Error - " + err}},
  };
  AdsManager* m = MakeManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " " + std::string(engine::ads::AdKindName(c.kind)));
    // The error is filled in for the "available" cases too; their expected notes do not contain
    // it, so the handler has to ignore it.
    AdEvent e{c.kind, "default", "unit", AdError{AdErrorCode::kNoFill, "nothing to serve"}};
    // One manager serves all twelve cases, so the mark is what keeps an earlier case's notes and
    // calls out of this comparison.
    Mark(m);
    const std::string handler = c.handler;
    if (handler == "available") {
      m->OnAdAvailable(e);
    } else if (handler == "not available") {
      m->OnAdNotAvailable(e);
    } else {
      m->OnAdError(e);
    }
    EXPECT_EQ(Notes(m), c.notes);
    EXPECT_TRUE(CallsSinceMark().empty()) << "notes only";
  }
}

TEST_F(AdsManagerEvents, TheSdksNoFillsAndErrorsArriveAsNotesEndingWithTheirText) {
  // Both faults are set before the manager starts, because its first loads come with the start.
  // Rewarded is left alone and shows that one kind's failure does not stop another.
  Sdk().Testing().SetFillRate(AdKind::kInterstitial, 0);
  Sdk().Testing().SetLoadError(AdKind::kVideo, AdError{AdErrorCode::kInternal, "decoder gone"});
  AdsManager* m = StartedManager();
  const Strings notes = Notes(m);
  // Searches the whole list, so the test does not depend on the order in which the kinds answer.
  auto has = [&](const std::string& note) {
    return std::find(notes.begin(), notes.end(), note) != notes.end();
  };
  EXPECT_TRUE(has("IAD NOFILL - no house ad to fill interstitial placement \"Zone 2\" (code 3)"));
  EXPECT_TRUE(has("VAD Error - decoder gone (code 7)"));
  EXPECT_TRUE(has("RAD Available"));
  EXPECT_FALSE(has("IAD Available"));
}

TEST_F(AdsManagerEvents, TheTextWidgetShowsTheLastNoteWhileItExists) {
  AdsManager* m = MakeManager();
  engine::GameObject* label = engine_->CreateGameObject("AdNotes");
  auto* text = label->AddComponent<engine::Text>();
  m->testTxt = text;
  // Two notes are written in a row; the widget has to show the second, not both.
  m->HideBannerAd();
  m->RequestAd(game::AdType::BANNER);
  EXPECT_EQ(text->text, "Not Initialized");

  engine_->Destroy(label);
  Frames(1);
  m->HideBannerAd();  // no widget any more: the note is kept, nothing else happens
  EXPECT_EQ(Notes(m).back(), "Hiding banner");
}

TEST_F(AdsManagerEvents, OnlyTheLatestNotesAreKept) {
  AdsManager* m = MakeManager();
  // Writes ten notes more than are kept, numbered from 0. The oldest ten, "0" to "9", drop out, so
  // the front is "10"; with a limit of 50, for instance, the back would be "59".
  for (std::size_t i = 0; i < AdsManager::kKeptNotes + 10; ++i) m->Log(std::to_string(i));
  EXPECT_EQ(m->Notes().size(), AdsManager::kKeptNotes);
  EXPECT_EQ(m->Notes().front(), "10");
  EXPECT_EQ(m->Notes().back(), std::to_string(AdsManager::kKeptNotes + 9));
}

}  // namespace
}  // namespace adstest
