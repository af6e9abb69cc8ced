// With a sound card, Ogg clips loaded as resources are decoded on first use or by the background
// decoder (headless, at load); every way must give exactly the samples of an eager decode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_engine_system.h"
#include "platform/audio/clip_decoder.h"
#include "platform/audio/clip_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// An assets folder holding every shipped clip under Resources/Audio, as data files name them.
class LazyClips : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / "vh-lazy-clips";
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Resources/Audio");
    for (const auto& e : std::filesystem::directory_iterator(kShipped)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".ogg" && ext != ".wav") continue;
      std::filesystem::copy_file(e.path(), root_ / "Resources/Audio" / e.path().filename());
      names_.push_back(e.path().stem().string());
    }
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // An engine with the audio system; `headless` false gives it the background decoder, which
  // (like the sound card) starts only after a frame, so until then clips decode on first use.
  std::unique_ptr<Engine> Boot(bool headless) {
    EngineConfig config;
    config.assetsDir = root_.string();
    config.dataDir = (root_ / "data").string();
    config.headless = headless;
    auto eng = std::make_unique<Engine>(config);
    audio::AudioEngineSystem::Install(*eng);
    return eng;
  }

  const std::filesystem::path kShipped = std::filesystem::path(VH_ASSETS_DIR) / "Audio";
  std::filesystem::path root_;
  std::vector<std::string> names_;
};

TEST_F(LazyClips, FirstUseAndBackgroundDecodeGiveTheSamplesOfAnEagerDecode) {
  ASSERT_GT(names_.size(), 20u);
  enum Way { kAtLoad, kOnFirstUse, kInTheBackground };
  for (const Way way : {kAtLoad, kOnFirstUse, kInTheBackground}) {
    SCOPED_TRACE(way == kAtLoad ? "at load" : way == kOnFirstUse ? "on first use" : "background");
    auto eng = Boot(way == kAtLoad);
    EXPECT_EQ(audio::AudioEngineSystem::Current()->decoder() == nullptr, way == kAtLoad);
    // Every clip loads before any is used, so the background thread is still busy with some.
    std::vector<std::shared_ptr<AudioClip>> loaded;
    for (const std::string& name : names_)
      loaded.push_back(eng->resources().Load<AudioClip>("Audio/" + name));
    if (way == kInTheBackground) audio::AudioEngineSystem::Current()->decoder()->Start();
    for (size_t i = 0; i < names_.size(); ++i) {
      SCOPED_TRACE(names_[i]);
      ASSERT_NE(loaded[i], nullptr);
      audio::ClipLoadResult eager =
          audio::LoadClipFile(audio::FindClipFile(kShipped.parent_path(), "Audio/" + names_[i]));
      ASSERT_TRUE(eager) << eager.error;
      const audio::ClipPtr lazy = loaded[i]->pcm();
      ASSERT_NE(lazy, nullptr);
      EXPECT_EQ(lazy->name, eager.clip->name);
      EXPECT_EQ(lazy->sampleRate, eager.clip->sampleRate);
      EXPECT_EQ(lazy->channels, eager.clip->channels);
      EXPECT_EQ(lazy->samples, eager.clip->samples);
      EXPECT_EQ(loaded[i]->pcm(), lazy) << "decoded once, then kept";
    }
  }
}

TEST_F(LazyClips, AFileThatDoesNotDecodePlaysAsSilenceWithOneErrorLineAtFirstUse) {
  {
    std::ofstream bad(root_ / "Resources/Audio/broken.ogg", std::ios::binary);
    bad << "OggS but nothing a decoder can read";
  }
  auto eng = Boot(false);
  std::vector<std::string> errors;
  eng->log().AddSink([&](const LogLine& line) {
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  });
  auto clip = eng->resources().Load<AudioClip>("Audio/broken");
  ASSERT_NE(clip, nullptr) << "a broken sound never keeps a scene from loading";
  EXPECT_TRUE(errors.empty()) << "nothing is decoded before the clip is used";
  EXPECT_EQ(clip->samples(), 2205) << "a tenth of a second of silence";
  EXPECT_EQ(clip->pcm()->samples, std::vector<float>(2205, 0.0f));
  EXPECT_EQ(clip->pcm()->name, "broken");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("broken.ogg"));
  EXPECT_THAT(errors[0], HasSubstr("plays as silence"));
}

TEST(ClipDecoder, AClipAskedForBeforeItsTurnIsDecodedOnceByWhoeverComesFirst) {
  const auto bytes = [] {
    std::ifstream in(std::filesystem::path(VH_ASSETS_DIR) / "Audio/music-menu.ogg",
                     std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  std::vector<std::shared_ptr<audio::PendingClip>> clips;
  for (int i = 0; i < 6; ++i) clips.push_back(std::make_shared<audio::PendingClip>(bytes, "menu"));
  std::vector<audio::ClipPtr> got;
  {
    audio::ClipDecoder decoder;
    for (auto& c : clips) decoder.Queue(c);
    decoder.Start();
    // The last is taken by this thread while the decoder works through the first ones.
    got.push_back(clips.back()->Result().clip);
    for (auto& c : clips) got.push_back(c->Result().clip);
  }
  for (const audio::ClipPtr& clip : got) {
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples, got[0]->samples);
  }
  EXPECT_EQ(got[0], got.back()) << "one decode, handed to every asker";
  // A decoder that never started (a game quit before its first frame) leaves its clips to their
  // first use.
  auto late = std::make_shared<audio::PendingClip>(bytes, "menu");
  {
    audio::ClipDecoder never;
    never.Queue(late);
  }
  EXPECT_FALSE(late->Done());
  EXPECT_EQ(late->Result().clip->samples, got[0]->samples);
}

}  // namespace
}  // namespace engine
