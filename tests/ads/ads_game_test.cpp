// The real game from the real assets: the ad manager of the start scene is there before the menu
// scene opens, survives the scene load and serves the ads the shipped settings describe.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "app/app_main.h"
#include "app/game_systems.h"
#include "platform/ads/ad_system.h"
#include "tests/support/headless_world.h"

namespace adstest {
namespace {

TEST(AdsGame, TheStartScenesManagerServesTheMenuScene) {
  vhtest::HeadlessWorld w(
      {.registerTypes = game::RegisterAllTypes, .installSystems = game::InstallGameSystems});
  ASSERT_TRUE(w.LoadScene(0));
  game::AdsManager* manager = game::AdsManager::instance.get();
  ASSERT_NE(manager, nullptr) << "created with the start scene";
  EXPECT_TRUE(manager->gameObject()->scene()->persistent);

  w.StepFrames(1);
  ASSERT_TRUE(w.Click("Agree"));  // first launch: the consent popup leads to the menu scene
  ASSERT_TRUE(w.StepUntil([&] { return w.engine().scenes().activeScene()->buildIndex == 1; }));
  EXPECT_EQ(game::AdsManager::instance.get(), manager) << "the same manager serves the menu";
  ASSERT_TRUE(w.StepUntil([&] { return manager->isRewardedAdAvailable(); }, 10))
      << "the shipped settings fill a rewarded video";
  EXPECT_TRUE(manager->IsInitialized());

  const engine::ads::AdSdk& sdk = engine::ads::AdSystem::Find(w.engine())->sdk();
  EXPECT_EQ(sdk.Consent(), engine::ads::ConsentStatus::kYes);
  manager->ShowAd(game::AdType::INTERSTITIAL);
  EXPECT_EQ(manager->Notes().back(), "IAD Show 0");
  EXPECT_FALSE(sdk.IsFullscreenAdShowing()) << "headless: the show completes at once";
  EXPECT_TRUE(w.HasNoErrors());
}

}  // namespace
}  // namespace adstest
