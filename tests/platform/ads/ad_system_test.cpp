/*
 * Runs a whole engine with its ad system and checks how full-screen ads and the game share
 * control. Each Tick pumps the SDK, whose listeners hear the events; while a full-screen ad is up
 * the system holds the game by taking focus, setting the time scale to zero and pausing audio, and
 * it undoes this after the ad closes. Most tests install an SDK with test settings that really
 * shows ads, then start it, load, show and close, running frames between the steps because each
 * takes effect over time. Others cover headless runs, listeners that throw, a second install and
 * script clicks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/ad_system.h"
#include "platform/engine/script_runner.h"
#include "platform/ui/ui_system.h"
#include "tests/support/ad_test_support.h"

namespace engine::ads {
namespace {

/// Hears the game's focus changes, as any behaviour would.
class FocusProbe : public Behaviour {
  VH_COMPONENT(FocusProbe)
 public:
  std::vector<bool> heard;
  void OnApplicationFocus(bool focus) override { heard.push_back(focus); }
};

/// Notes the game's time scale at the moment a reward reaches it.
class RewardProbe : public AdSdkListener {
 public:
  explicit RewardProbe(Engine& engine) : engine_(engine) {}
  std::vector<double> timeScaleAtReward;
  void OnRewardValidated(const AdReward&) override {
    timeScaleAtReward.push_back(engine_.time().timeScale);
  }

 private:
  Engine& engine_;
};

// Gives each test its own engine, data folder and captured log. The folder is named after the
// running test, so tests do not find each other's files.
class AdSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vh-ad-system-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    EngineConfig config;
    config.assetsDir = VH_ASSETS_DIR;
    config.dataDir = dir.string();
    engine = std::make_unique<Engine>(config);
    engine->log().AddSink([this](const LogLine& line) { logLines.push_back(line.text); });
  }
  void TearDown() override {
    // The engine goes first: its log sink writes to logLines, which as a later member would
    // otherwise be destroyed before it, and the folder should be removed only once the engine has
    // finished with it.
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  // Must run before anything calls AdSystem::Of on this engine, since the first ad system stays
  // and a later Install is refused. Audio is replaced by the audioPaused flag, which the system
  // reads and writes through the two callbacks.
  AdSystem& InstallWindowed() {
    AdSdkOptions options;
    options.settings = vhtest::TestSettings();
    options.seed = 1;
    AdSystem& ads = AdSystem::Install(*engine, std::move(options));
    ads.SetAudioPause({[this] { return audioPaused; }, [this](bool p) { audioPaused = p; }});
    return ads;
  }
  // With the default step, ten frames are one second of real time, whatever the game's time scale
  // is.
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine->Tick(dt);
  }

  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> logLines;
  bool audioPaused = false;
};

TEST_F(AdSystemTest, PumpsWithUnscaledTimeSoAFrozenGameStillLoadsAds) {
  AdSystem& ads = InstallWindowed();
  // If the pump were fed scaled time, each frame would add 0.1 * 0 = 0 seconds and neither the
  // start nor the load would ever finish.
  engine->time().timeScale = 0;  // the pause screen is up
  ads.sdk().Start();
  Frames(5);  // 0.5 s of real time: the start latency
  EXPECT_TRUE(ads.sdk().IsConfigurationLoaded());
  ads.sdk().LoadRewardedVideo("default");
  Frames(10);
  EXPECT_TRUE(ads.sdk().IsRewardedVideoReady("default"));
}

TEST_F(AdSystemTest, FullscreenAdHoldsTheGameUntilItClosesThenTheRewardArrives) {
  AdSystem& ads = InstallWindowed();
  auto* probe = engine->CreateGameObject("probe")->AddComponent<FocusProbe>();
  RewardProbe rewards(*engine);
  ads.sdk().AddListener(&rewards);
  ads.sdk().Start();
  Frames(5);
  ads.sdk().LoadRewardedVideo("default");
  Frames(10);

  UiSystem& ui = UiSystem::Install(*engine);
  // Holds pointer 1 down on an object so that the hold has a press to release.
  ui.events().PressObject(1, probe->gameObject());  // a thumb on the accelerator
  engine->time().timeScale = 0.75;                  // whatever the game ran at, it gets back
  ads.sdk().ShowRewardedVideo("default");
  Frames(1);  // the hold starts at the end of the frame that showed the ad
  EXPECT_TRUE(ads.holdingGame());
  EXPECT_EQ(probe->heard, std::vector<bool>{false});
  EXPECT_EQ(engine->time().timeScale, 0);
  EXPECT_TRUE(audioPaused);
  EXPECT_FALSE(ui.events().IsHeld(1)) << "the ad takes all input";

  // Taken once the hold is in place, so any later difference would be game time leaking through
  // during the ad.
  const double gameTime = engine->time().time;
  Frames(30);  // three seconds of the ad: no game time passes
  EXPECT_EQ(engine->time().time, gameTime);
  EXPECT_EQ(probe->heard, std::vector<bool>{false});

  ASSERT_TRUE(ads.sdk().CloseFullscreenAd());  // closed early
  Frames(1);
  EXPECT_FALSE(ads.holdingGame());
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the comma
  // inside the braces.
  EXPECT_EQ(probe->heard, (std::vector<bool>{false, true}));
  EXPECT_EQ(engine->time().timeScale, 0.75);
  EXPECT_FALSE(audioPaused);
  // One entry means the early close still earned the reward, and 0.75 means the time scale was
  // back before the listener ran. With the order reversed the entry would be 0.
  EXPECT_EQ(rewards.timeScaleAtReward, std::vector<double>{0.75});
}

// The hold must restore what it found and not fixed "running" values: a time scale of 0 and paused
// audio, both set before the ad is shown, have to survive it.
TEST_F(AdSystemTest, HoldGivesBackAGameThatWasAlreadyPaused) {
  AdSystem& ads = InstallWindowed();
  ads.sdk().Start();
  Frames(5);
  ads.sdk().LoadInterstitial("default");
  Frames(10);
  engine->time().timeScale = 0;
  audioPaused = true;
  ads.sdk().ShowInterstitial("default");
  Frames(50);  // the close button comes after five seconds
  ASSERT_TRUE(ads.sdk().CloseFullscreenAd());
  Frames(1);
  EXPECT_EQ(engine->time().timeScale, 0);
  EXPECT_TRUE(audioPaused);
}

TEST_F(AdSystemTest, HeadlessShowsNeverHoldTheGame) {
  AdSystem& ads = AdSystem::Of(*engine);  // the engine runs headless: so does its SDK
  auto* probe = engine->CreateGameObject("probe")->AddComponent<FocusProbe>();
  // Zero latencies let the start, and below the load, complete within a single frame.
  ads.sdk().Testing().SetStartLatency(0);
  ads.sdk().Start();
  Frames(1);
  ASSERT_TRUE(ads.sdk().IsConfigurationLoaded()) << "reads the shipped settings file";
  ads.sdk().Testing().SetLoadLatency(AdKind::kVideo, 0);
  ads.sdk().LoadVideo("default");
  Frames(1);
  ads.sdk().ShowVideo("default");
  Frames(2);
  EXPECT_FALSE(ads.sdk().IsFullscreenAdShowing());
  // The probe would have noted a focus loss, so an empty list shows that no hold began, not even
  // for one frame.
  EXPECT_TRUE(probe->heard.empty());
  EXPECT_EQ(engine->time().timeScale, 1);
}

/// Game code that fails inside the SDK's callbacks, as a level lookup for a missing level would.
class ThrowingListener : public AdSdkListener {
 public:
  void OnConfigurationLoaded() override { throw std::runtime_error("no configuration wanted"); }
  void OnRewardValidated(const AdReward&) override {
    throw std::runtime_error("level description 'Templates/LevelsScriptables/3' is missing");
  }
};

TEST_F(AdSystemTest, AListenerThatThrowsCostsOneLineAndTheOtherListenersAndFramesGoOn) {
  AdSystem& ads = InstallWindowed();
  ThrowingListener thrower;
  vhtest::RecordingAdListener after;
  // The order matters: the thrower is added first, so the recorder hears an event only if the
  // exception is caught per listener.
  ads.sdk().AddListener(&thrower);
  ads.sdk().AddListener(&after);
  ads.sdk().Start();
  Frames(5);
  EXPECT_EQ(after.Take(), std::vector<std::string>{"configuration loaded"});
  ads.sdk().LoadRewardedVideo("default");
  Frames(10);
  ads.sdk().ShowRewardedVideo("default");
  Frames(1);
  ASSERT_TRUE(ads.sdk().CloseFullscreenAd());
  // The reward is delivered in the frames after this point, so the count shows that the exception
  // did not cut a frame short.
  const long long frame = engine->frameCount();
  Frames(3);
  EXPECT_EQ(engine->frameCount(), frame + 3);
  EXPECT_EQ(after.rewards.size(), 1u) << "the listener after the one that threw still hears";
  std::vector<std::string> failures;
  // Other log lines are skipped, so the comparison below covers just the failures: one line per
  // throw, naming the callback and the exception's text.
  for (const std::string& line : logLines)
    if (line.find(" failed: ") != std::string::npos) failures.push_back(line);
  EXPECT_EQ(failures, (std::vector<std::string>{
                          "Ads: listener OnConfigurationLoaded failed: no configuration wanted",
                          "Ads: listener OnRewardValidated failed: level description "
                          "'Templates/LevelsScriptables/3' is missing"}));
}

TEST_F(AdSystemTest, AnEngineHasOneAdSystem) {
  AdSystem& first = AdSystem::Of(*engine);
  EXPECT_EQ(&AdSystem::Of(*engine), &first);
  // The options given here are ignored: the caller gets the existing system back and the refusal
  // is only logged.
  EXPECT_EQ(&AdSystem::Install(*engine, {}), &first);
  ASSERT_FALSE(logLines.empty());
  EXPECT_NE(logLines.back().find("second one was refused"), std::string::npos);
}

// A script's `click AdClose` presses the close button as a player would.
TEST_F(AdSystemTest, AScriptClickOnAdClosePressesTheCloseButtonOnceItIsShown) {
  AdSystem& ads = InstallWindowed();
  ads.sdk().Start();
  Frames(5);
  ads.sdk().LoadInterstitial("default");
  Frames(10);
  const std::filesystem::path script = dir / "close.txt";
  std::filesystem::create_directories(dir);
  std::ofstream(script) << "click AdClose\n";
  // Each call loads the script into a fresh runner and polls once, enough for its single click.
  // The pair keeps its own copy of the error text, since the runner is gone when the lambda
  // returns.
  auto run = [&] {
    ScriptRunner runner(*engine);
    std::string error;
    EXPECT_TRUE(runner.LoadFile(script.string(), &error)) << error;
    ScriptRunner::Status status = runner.Poll();
    return std::make_pair(status, runner.error());
  };
  auto [none, noneWhy] = run();
  EXPECT_EQ(none, ScriptRunner::Status::Failed);
  EXPECT_NE(noneWhy.find("no full-screen ad is up"), std::string::npos) << noneWhy;

  ads.sdk().ShowInterstitial("default");
  // Two seconds in, short of the five after which the close button appears. The click fails and
  // the ad stays up; the 30 frames further down bring the total to five seconds.
  Frames(20);
  auto [early, earlyWhy] = run();
  EXPECT_EQ(early, ScriptRunner::Status::Failed);
  EXPECT_NE(earlyWhy.find("not shown yet"), std::string::npos) << earlyWhy;
  EXPECT_TRUE(ads.sdk().IsFullscreenAdShowing());

  Frames(30);
  EXPECT_EQ(run().first, ScriptRunner::Status::Finished);
  EXPECT_FALSE(ads.sdk().IsFullscreenAdShowing());
  // Closing the ad does not free the game by itself; the hold is lifted in the next frame.
  Frames(1);
  EXPECT_FALSE(ads.holdingGame());
}

}  // namespace
}  // namespace engine::ads
