// The player's consent: without it the ad SDK is told "no" and no analytics event leaves the
// machine; agreeing on the consent popup or on the settings screen's privacy switch changes both.
#include "ads/ads_manager.h"
#include "core/analytics_service.h"
#include "core/player_settings.h"
#include "local_http_server.h"
#include "platform/ads/ad_system.h"
#include "platform/net/web_requests.h"
#include "tests/menus/dialogs_world.h"

namespace dialogstest {
namespace {

using engine::ads::ConsentStatus;

ConsentStatus SdkConsent(vhtest::HeadlessWorld& w) {
  return engine::ads::AdSystem::Find(w.engine())->sdk().Consent();
}

TEST(Consent, AgreeOnTheConsentPopupPersonalisesAdsAndIsStored) {
  vhtest::HeadlessWorld w(GameOptions());
  ASSERT_TRUE(w.LoadScene(0));
  w.StepFrames(2);
  EXPECT_EQ(SdkConsent(w), ConsentStatus::kNo);
  ASSERT_TRUE(w.Click("Agree"));
  EXPECT_EQ(SdkConsent(w), ConsentStatus::kYes);
  EXPECT_TRUE(game::player_settings::HasConsent());
}

TEST(Consent, NoEventLeavesTheMachineUntilThePlayerAgreesInTheSettings) {
  vhtest::LocalHttpServer server([](const vhtest::SeenRequest&) {
    return vhtest::Reply{200, "{}"};
  });
  vhtest::HeadlessWorld w(GameOptions());
  engine::analytics::AnalyticsSettings settings;
  settings.collectorUrl = server.Url("/collect");
  game::AnalyticsService::Get().Initialize(settings);  // before the game's own start
  ASSERT_TRUE(w.LoadScene(0));
  w.StepFrames(1);
  engine::Destroy(w.Find("Consent"));  // quit on the consent screen: never agreed
  w.StepFrames(1);
  auto& sdk = game::AnalyticsService::Get().sdk();
  sdk.AddDesignEvent("Pressed_Share");
  w.StepSeconds(3);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(sdk.QueuedEvents().empty()) << "kept on this machine";
  EXPECT_EQ(SdkConsent(w), ConsentStatus::kNo);

  game::Toolbox::GameManager()->Instantiate_SettingsMenu();
  w.StepFrames(1);
  ASSERT_TRUE(w.Click("TabPrivacy"));
  w.StepFrames(1);
  ASSERT_TRUE(w.Click("PersonalisedAdsSwitch"));
  EXPECT_EQ(SdkConsent(w), ConsentStatus::kYes);
  ASSERT_TRUE(w.StepUntil([&] { return sdk.QueuedEvents().empty(); }, 10));
  EXPECT_FALSE(server.Requests().empty());

  // Withdrawn again: events stay here once more.
  ASSERT_TRUE(w.Click("PersonalisedAdsSwitch"));
  EXPECT_EQ(SdkConsent(w), ConsentStatus::kNo);
  std::size_t sent = server.Requests().size();
  sdk.AddDesignEvent("Pressed_Share");
  w.StepSeconds(2);
  EXPECT_EQ(server.Requests().size(), sent);
  EXPECT_EQ(sdk.QueuedEvents().size(), 1u);
}

}  // namespace
}  // namespace dialogstest
