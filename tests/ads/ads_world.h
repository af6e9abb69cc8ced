#pragma once
// A headless engine with a scripted ad SDK (round numbers: start 0.5 s, every load 1 s, all
// filled, every call recorded), a progress record for the coins and helpers to start the
// manager and read what it noted and what it asked of the SDK.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/register_ads_types.h"
#include "core/toolbox.h"
#include "platform/ads/ad_system.h"
#include "platform/engine/engine.h"
#include "progress/db.h"
#include "tests/support/ad_test_support.h"

namespace adstest {

using engine::ads::AdCall;
using engine::ads::AdCallKind;
using engine::ads::AdKind;
using Strings = std::vector<std::string>;

/// One SDK call as a short line: "load interstitial Zone 1", "show video default".
inline std::string Describe(const AdCall& c) {
  const std::string ad = std::string(engine::ads::AdKindName(c.kind)) + " " + c.placement;
  switch (c.call) {
    case AdCallKind::kSetUserSubjectToGdpr:
      return "gdpr " + std::to_string(static_cast<int>(c.status));
    case AdCallKind::kSetConsent:
      return "consent " + std::to_string(static_cast<int>(c.status));
    case AdCallKind::kSetAgeRestrictedUser:
      return "age-restricted " + std::to_string(static_cast<int>(c.status));
    case AdCallKind::kStart:
      return "start";
    case AdCallKind::kLoad:
      return "load " + ad;
    case AdCallKind::kIsReady:
      return "ready? " + ad;
    case AdCallKind::kShow:
      return "show " + ad;
    case AdCallKind::kHideBanner:
      return "hide " + ad;
    case AdCallKind::kCloseFullscreen:
      return "close";
  }
  return "?";
}

class AdsWorld : public ::testing::Test {
 protected:
  /// Headless: shows complete at once. Tests of a windowed SDK pass false.
  explicit AdsWorld(bool headless = true) : headless_(headless) {}

  void SetUp() override {
    game::RegisterAdsTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("vh-ads-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(dir_);
    engine::EngineConfig config;
    config.assetsDir = VH_ASSETS_DIR;
    config.dataDir = dir_.string();
    config.headless = true;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->scenes().CreateEmptyScene("Game", 2);
    engine::ads::AdSdkOptions options;
    options.settings = vhtest::TestSettings();
    options.headless = headless_;
    options.seed = 1;
    options.recordCalls = true;
    ads_ = &engine::ads::AdSystem::Install(*engine_, std::move(options));
    // The start scene's services object; not a first launch, so no consent popup opens.
    engine::GameObject* services = engine_->CreateGameObject("Services");
    db_ = services->AddComponent<game::DB>();
    db_->prefs.FirstRun() = false;
    services->AddComponent<game::Toolbox>();
  }
  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }

  /// A new manager on its own object; it initialises in its first frame.
  game::AdsManager* MakeManager(const std::string& name = "AdsManager") {
    return engine_->CreateGameObject(name)->AddComponent<game::AdsManager>();
  }
  /// A manager that has started the SDK and heard its configuration and first loads come in.
  game::AdsManager* StartedManager() {
    game::AdsManager* m = MakeManager();
    Frames(1, 0.5);  // Start: Initialize; the configuration answers 0.5 s later
    Frames(1, 0.5);
    Frames(1, 1.0);  // the four first loads are in
    EXPECT_TRUE(m->IsInitialized());
    return m;
  }
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine_->Tick(dt);
  }

  engine::ads::AdSdk& Sdk() { return ads_->sdk(); }
  int Coins() const { return db_->prefs.GoldCoins(); }

  /// Marks where the next CallsSinceMark()/Notes() reads begin.
  void Mark(game::AdsManager* m) {
    callMark_ = Sdk().Calls().size();
    m->ForgetNotes();
  }
  Strings CallsSinceMark() const {
    Strings out;
    const auto& calls = ads_->sdk().Calls();
    for (std::size_t i = callMark_; i < calls.size(); ++i) out.push_back(Describe(calls[i]));
    return out;
  }
  /// The loads, shows and hides since the mark: what reached the ad network.
  Strings ActionsSinceMark() const {
    Strings out;
    for (const std::string& c : CallsSinceMark())
      if (c.rfind("show", 0) == 0 || c.rfind("load", 0) == 0 || c.rfind("hide", 0) == 0)
        out.push_back(c);
    return out;
  }
  static Strings Notes(const game::AdsManager* m) {
    return Strings(m->Notes().begin(), m->Notes().end());
  }

  bool headless_;
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
  engine::ads::AdSystem* ads_ = nullptr;
  game::DB* db_ = nullptr;
  std::size_t callMark_ = 0;
};

}  // namespace adstest
