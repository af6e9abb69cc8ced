// The manager and the test panel as data files carry them.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "ads/register_ads_types.h"
#include "platform/ads/ad_system.h"
#include "platform/engine/registry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_registration.h"
#include "platform/ui/ui_system.h"
#include "tests/support/headless_world.h"

namespace adstest {
namespace {

// Follows the notes widget through three states: no notes while the manager is held back, "Not
// Initialized" for a load asked too early, and "Initializing" once Initialize is called. The order
// matters, since the early load has to come before Initialize.
TEST(AdsData, ATemplateSetsTheNotesWidgetAndCanHoldTheStartBack) {
  vhtest::HeadlessWorld world({.registerTypes = [] {
    engine::RegisterUiTypes();
    game::RegisterAdsTypes();
  }});
  engine::ads::AdSdkOptions options;
  options.settings = engine::ads::AdSettings{};
  options.headless = true;
  options.recordCalls = true;
  engine::ads::AdSystem& ads = engine::ads::AdSystem::Install(world.engine(), options);

  engine::GameObject* root = world.LoadFixture("ads/ads_manager.json");
  ASSERT_NE(root, nullptr);
  auto* manager = root->GetComponent<game::AdsManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->testTxt);
  world.StepFrames(30);
  EXPECT_TRUE(ads.sdk().Calls().empty()) << "initializeOnStart false: the SDK is not started";
  EXPECT_TRUE(manager->Notes().empty());

  // The component and its methods are reached by their registered names, as data files refer to
  // them, so renaming one in the registry fails here.
  engine::Component* panel = world.Find("AdTestPanel")->GetComponentByName("TestAdListner");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(engine::Registry::Get().Call(*panel, "LoadIAD", {}));  // as its button would
  EXPECT_EQ(manager->testTxt->text, "Not Initialized");
  ASSERT_TRUE(engine::Registry::Get().Call(*manager, "Initialize", {}));
  EXPECT_EQ(manager->testTxt->text, "Initializing");
  EXPECT_TRUE(world.HasNoErrors());
}

// Clicks all nine buttons of the panel while the SDK is still starting. Each has to leave a note,
// though only one of them leads to an SDK call.
TEST(AdsData, TheShippedTestPanelsButtonsReachTheManager) {
  vhtest::HeadlessWorld world({.registerTypes = [] {
    engine::RegisterUiTypes();
    game::RegisterAdsTypes();
  }});
  engine::ads::AdSdkOptions options;
  options.settings = engine::ads::AdSettings{};
  options.headless = true;
  options.recordCalls = true;
  engine::ads::AdSystem& ads = engine::ads::AdSystem::Install(world.engine(), options);
  ads.sdk().Testing().SetStartLatency(1000);  // the SDK does not answer during this test
  engine::UiSystem::Install(world.engine()).SetScreenSize({1920, 1080});
  auto* manager = world.engine().CreateGameObject("Ads")->AddComponent<game::AdsManager>();

  ASSERT_NE(world.Spawn("Menues/AdTestPanel"), nullptr);
  world.StepFrames(1);
  // The baseline is taken after the first frame, so the manager's own start is not counted against
  // the buttons.
  const std::size_t started = ads.sdk().Calls().size();  // Initialize, at the manager's start
  const char* buttons[] = {"LoadBAD", "ShowBanner", "HideBanner", "LoadIAD", "ShowIAD",
                           "LoadVAD", "ShowVAD",    "LoadRAD",    "ShowRAD"};
  for (const char* button : buttons) {
    SCOPED_TRACE(button);
    // Emptied for each button, so a note found after the click was written by that click and not
    // by an earlier one.
    manager->ForgetNotes();
    ASSERT_TRUE(world.Click(button));
    ASSERT_FALSE(manager->Notes().empty()) << "every button reaches the manager";
  }
  // Nine clicks add one call in total: with one call at the baseline, two are expected here.
  EXPECT_EQ(ads.sdk().Calls().size(), started + 1) << "before initialisation only HideBanner";
  EXPECT_TRUE(world.HasNoErrors());
}

}  // namespace
}  // namespace adstest
