#pragma once
// A headless engine over a small fixture content folder, with the game's core types registered,
// a temporary data folder, captured log lines and a fixed frame time of 1/64 s (exact in binary,
// so "3 seconds" is exactly 192 frames).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_links.h"
#include "core/loading.h"
#include "core/register_core_types.h"
#include "core/sound_manager.h"
#include "core/toolbox.h"
#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_engine_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_registration.h"
#include "progress/db.h"
#include "progress/progress_store.h"

namespace coretest {

/// Stands in for the level description (the level code's LevelData): only the field the scene
/// choice reads.
class FixtureLevelData : public engine::DataAsset, public game::LevelDescription {
 public:
  int levelGameScene = 0;
  int LevelGameScene() const override { return levelGameScene; }
};

/// Sits on the fixture loading screen: after each frame's updates it notes the bar's fill and the
/// progress of the load in progress.
class FillProbe : public engine::Behaviour {
  VH_COMPONENT(FillProbe)
 public:
  struct Sample {
    float fill, progress;
    bool operator==(const Sample&) const = default;
  };
  static inline std::vector<Sample> samples;
  void LateUpdate() override {
    auto* loading = gameObject()->GetComponent<game::Loading>();
    auto* gm = game::Toolbox::GameManager();
    if (loading && loading->loadingBar && gm && gm->async)
      samples.push_back({loading->loadingBar->fillAmount, gm->async->progress});
  }
};

inline std::string FreshDataDir() {
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  auto dir = std::filesystem::temp_directory_path() / ("vh-core-" + name);
  std::filesystem::remove_all(dir);
  return dir.string();
}

class CoreWorld {
 public:
  static constexpr double kFrame = 1.0 / 64;

  explicit CoreWorld(std::string assets = VH_FIXTURES_DIR "/core",
                     std::string dataDir = FreshDataDir())
      : assets_(std::move(assets)), dataDir_(std::move(dataDir)) {
    Boot();
  }
  ~CoreWorld() {
    eng_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  /// Ends this engine run (without the quit step) and starts a new one on the same data folder.
  void Relaunch() {
    eng_.reset();
    Boot();
  }

  engine::Engine& eng() const { return *eng_; }
  const std::string& dataDir() const { return dataDir_; }

  /// Loads scene `index` at once, as the app does at launch.
  void Launch(int index = 0) {
    std::string error;
    ASSERT_TRUE(eng_->scenes().LoadScene(index, &error)) << error;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng_->Tick(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

  int ActiveScene() const { return eng_->scenes().activeScene()->buildIndex; }
  engine::GameObject* Find(std::string_view name) const { return eng_->Find(name); }

  bool Logged(const std::string& text) const {
    for (auto& l : lines_)
      if (l.text == text) return true;
    return false;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& l : lines_)
      if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
  }
  const std::vector<engine::LogLine>& lines() const { return lines_; }

  /// The record in the progress file now.
  game::Prefs StoredPrefs() const {
    game::ProgressStore store(dataDir_, {});
    game::Prefs p;
    store.Load_Binary_Prefs(p);
    return p;
  }
  bool HasProgressFile() const { return std::filesystem::exists(dataDir_ + "/file"); }

 private:
  void Boot() {
    engine::RegisterEngineTypes();
    engine::RegisterUiTypes();
    engine::audio::RegisterAudioTypes();
    game::RegisterProgressTypes();
    game::RegisterCoreTypes();
    engine::Registry::Get().Component<FillProbe>();
    engine::Registry::Get()
        .Asset<FixtureLevelData, engine::DataAsset>("LevelData")
        .Field("levelGameScene", &FixtureLevelData::levelGameScene);
    engine::EngineConfig c;
    c.assetsDir = assets_;
    c.dataDir = dataDir_;
    c.headless = true;
    c.seed = 1;
    eng_ = std::make_unique<engine::Engine>(c);
    engine::audio::AudioEngineSystem::Install(*eng_);
    eng_->log().AddSink([this](const engine::LogLine& l) { lines_.push_back(l); });
    std::string error;
    EXPECT_TRUE(eng_->scenes().LoadBuildList(&error)) << error;
  }

  std::string assets_;
  std::string dataDir_;
  std::unique_ptr<engine::Engine> eng_;
  std::vector<engine::LogLine> lines_;
};

/// A short quiet tone as a clip, for the sound rules.
inline std::shared_ptr<engine::AudioClip> Tone(const std::string& name, double seconds) {
  auto pcm = std::make_shared<engine::audio::AudioClip>();
  pcm->name = name;
  pcm->sampleRate = 8000;
  pcm->channels = 1;
  pcm->samples.resize(static_cast<size_t>(seconds * pcm->sampleRate));
  for (size_t i = 0; i < pcm->samples.size(); ++i)
    pcm->samples[i] = 0.2f * static_cast<float>(std::sin(static_cast<double>(i) * 0.3));
  return engine::AudioClip::FromPcm(pcm, "Audio/" + name);
}

/// Pins DateTime::Now() for the life of the object.
class FixedNow {
 public:
  explicit FixedNow(game::DateTime now) {
    Value() = now;
    game::DateTime::SetNowSourceForTesting([] { return Value(); });
  }
  ~FixedNow() { game::DateTime::SetNowSourceForTesting(nullptr); }
  static game::DateTime& Value() {
    static game::DateTime v;
    return v;
  }
};

}  // namespace coretest
