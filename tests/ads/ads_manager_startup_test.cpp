// Start-up, the configuration events, the uninitialised manager and the singleton.
#include "ads_world.h"
#include "core/player_settings.h"
#include "platform/engine/settings_store.h"

namespace adstest {
namespace {

using game::AdsManager;
using game::AdType;

using AdsManagerStartup = AdsWorld;
using engine::ads::ConsentStatus::kNo;
using engine::ads::ConsentStatus::kYes;

// Gives the status as the same digits Describe() writes, so that expected lines can be put
// together from the enum.
std::string Status(engine::ads::ConsentStatus s) {
  return std::to_string(static_cast<int>(s));
}

TEST_F(AdsManagerStartup, StartsTheSdkWithThePlayersConsentThenRequestsEveryKindOnceConfigured) {
  // Nothing agreed yet: every player counts as covered by the privacy rules, ads are not
  // personalised, and no age is claimed.
  AdsManager* m = MakeManager();
  // No frame has run yet: the instance is published on creation, before Start.
  EXPECT_EQ(AdsManager::instance.get(), m);
  EXPECT_TRUE(m->gameObject()->scene()->persistent) << "the manager outlives scene loads";
  Frames(1, 0.25);  // Start
  // The order matters here: the SDK is told both privacy answers before it is started.
  EXPECT_EQ(CallsSinceMark(), (Strings{"gdpr " + Status(kYes), "consent " + Status(kNo), "start"}));
  EXPECT_EQ(Notes(m), Strings{"Initializing"});
  EXPECT_FALSE(m->IsInitialized()) << "not before the SDK answers";
  // The time is already set at start-up, although no ad has been shown.
  EXPECT_NE(m->LastAdShownTime().Ticks(), 0);

  Mark(m);
  Frames(1, 0.5);  // the configuration arrives, 0.5 s after the start
  EXPECT_TRUE(m->IsInitialized());
  // Seven calls for four kinds of ad: the banner is hidden before it is loaded, even with none on
  // screen, and the interstitial loads each of its three placements.
  EXPECT_EQ(ActionsSinceMark(),
            (Strings{"hide banner default", "load banner default", "load interstitial default",
                     "load interstitial Zone 1", "load interstitial Zone 2", "load video default",
                     "load rewarded default"}));
  // "IsInitialized!" is noted last, after the four requests have gone out.
  EXPECT_EQ(
      Notes(m),
      (Strings{"Request Ad. Type = BANNER", "Hiding banner", "Request Ad. Type = INTERSTITIAL",
               "Requesting Interstitial", "Request Ad. Type = VIDEOINTERSTITIAL",
               "Requesting VIDEOINTERSTITIAL", "Request Ad. Type = REWARDED", "IsInitialized!"}));
}

TEST_F(AdsManagerStartup, ConsentFollowsThePlayersSettingAtStartAndWhenItChanges) {
  // Written before the first frame runs, because that is when the manager hands the consent to the
  // SDK.
  engine::PlayerPrefs::SetInt(game::player_settings::kConsent, 1);
  AdsManager* m = MakeManager();
  Frames(1, 0.25);
  EXPECT_EQ(Sdk().Consent(), kYes);
  Mark(m);
  game::player_settings::SetConsent(false);
  m->ApplyConsent();
  // Both answers are sent again, the GDPR one still yes, and the SDK is not started a second time.
  EXPECT_EQ(CallsSinceMark(), (Strings{"gdpr " + Status(kYes), "consent " + Status(kNo)}));
  EXPECT_EQ(Sdk().Consent(), kNo);
}

TEST_F(AdsManagerStartup, AFailedConfigurationLeavesTheManagerUnusable) {
  // Scripted before the manager exists, so that the failure is in place when the first frame
  // starts the SDK.
  Sdk().Testing().FailConfiguration({engine::ads::AdErrorCode::kConfiguration, "unreadable"});
  AdsManager* m = MakeManager();
  // The first frame starts the SDK and the second, 0.5 s later, brings the failed answer.
  Frames(2, 0.5);
  EXPECT_FALSE(m->IsInitialized());
  EXPECT_EQ(Notes(m).back(), "Not Initialized!");
  Mark(m);
  // Twenty frames of 0.1 s make 2 s, four times the SDK's start delay, so a retry would have shown
  // up among the actions.
  Frames(20);  // nothing retries
  m->ShowAd(AdType::INTERSTITIAL);
  EXPECT_TRUE(ActionsSinceMark().empty());
  EXPECT_EQ(Notes(m), Strings{"Not Initialized"});
}

TEST_F(AdsManagerStartup, AFailureReportedLaterTakesTheManagerOutOfService) {
  AdsManager* m = StartedManager();
  // The handler is called directly on a manager that was already in service; its ready state has
  // to go back to false.
  m->OnAdConfigFailToLoad({engine::ads::AdErrorCode::kInternal, "lost"});
  EXPECT_FALSE(m->IsInitialized());
  Mark(m);
  m->ShowAd(AdType::INTERSTITIAL);
  m->RequestAd(AdType::REWARDED);
  EXPECT_TRUE(ActionsSinceMark().empty());
  // ShowAd leaves a single note because it checks the state before naming the type, while
  // RequestAd names the type first and then checks.
  EXPECT_EQ(Notes(m),
            (Strings{"Not Initialized", "Request Ad. Type = REWARDED", "Not Initialized"}));
}

TEST_F(AdsManagerStartup, UninitialisedOnlyNotesExceptHidingAndTheRewardedCheck) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*call)(AdsManager&);
    Strings notes;
    Strings sdkCalls;
  };
  const Case cases[] = {
      {"ShowAd(INTERSTITIAL)",
       [](AdsManager& m) { m.ShowAd(AdType::INTERSTITIAL); },
       {"Not Initialized"},
       {}},
      {"ShowAd(REWARDED)",
       [](AdsManager& m) { m.ShowAd(AdType::REWARDED); },
       {"Not Initialized"},
       {}},
      {"RequestAd(INTERSTITIAL)",
       [](AdsManager& m) { m.RequestAd(AdType::INTERSTITIAL); },
       {"Request Ad. Type = INTERSTITIAL", "Not Initialized"},
       {}},
      {"RequestAd(BANNER)",
       [](AdsManager& m) { m.RequestAd(AdType::BANNER); },
       {"Request Ad. Type = BANNER", "Not Initialized"},
       {}},
      {"SetNShowRewardedAd",
       [](AdsManager& m) { m.SetNShowRewardedAd(game::RewardType::FREECOINS, 100); },
       {"Not Initialized"},
       {}},
      {"HideBannerAd",
       [](AdsManager& m) { m.HideBannerAd(); },
       {"Hiding banner"},
       {"hide banner default"}},
      {"isRewardedAdAvailable",
       [](AdsManager& m) { EXPECT_FALSE(m.isRewardedAdAvailable()); },
       {},
       {"ready? rewarded default"}},
  };
  // No frame runs anywhere in this test, so the manager stays in this state for all the cases.
  AdsManager* m = MakeManager();  // created, not yet started: the SDK has not answered
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mark(m);
    c.call(*m);
    EXPECT_EQ(Notes(m), c.notes);
    // Compares every SDK call instead of just the actions, because the readiness question of
    // isRewardedAdAvailable would be filtered out of ActionsSinceMark().
    EXPECT_EQ(CallsSinceMark(), c.sdkCalls);
  }
  // These values come from the SetNShowRewardedAd case in the table; the refused show did not
  // clear them.
  EXPECT_EQ(m->RewardType1(), game::RewardType::FREECOINS) << "the reward is stored anyway";
  EXPECT_EQ(m->CoinsToReward(), 100);
}

TEST_F(AdsManagerStartup, NativeChangesNothing) {
  AdsManager* m = StartedManager();
  Mark(m);
  m->ShowAd(AdType::NATIVE);
  m->RequestAd(AdType::NATIVE);
  // Not even a readiness question is asked for this type, yet both calls leave their opening note.
  EXPECT_TRUE(CallsSinceMark().empty());
  EXPECT_EQ(Notes(m), (Strings{"Trying to Show = NATIVE", "Request Ad. Type = NATIVE"}));
  EXPECT_TRUE(m->IsInitialized());
}

TEST_F(AdsManagerStartup, ALaterManagerTakesOverAndADisabledOneHearsNothing) {
  AdsManager* first = MakeManager("First");
  AdsManager* second = MakeManager("Second");
  // The second manager replaces the first as soon as it is created, without an error or a refusal.
  EXPECT_EQ(AdsManager::instance.get(), second);

  first->gameObject()->SetActive(false);  // its handlers come off
  // Two frames of 0.5 s cover the second manager's start and the configuration that answers it.
  // The first manager gets neither, being switched off before its first frame.
  Frames(2, 0.5);
  EXPECT_TRUE(second->IsInitialized());
  EXPECT_FALSE(first->IsInitialized());

  engine_->Destroy(second->gameObject());
  Frames(1);
  // The first manager still exists, switched off, but the instance does not fall back to it.
  EXPECT_FALSE(AdsManager::instance) << "a destroyed manager is not left behind as the instance";
}

}  // namespace
}  // namespace adstest
