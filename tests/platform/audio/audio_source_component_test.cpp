// AudioSource and AudioListener on a headless engine: the game's view of sound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_engine_system.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/data_file.h"
#include "platform/engine/dump.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"
#include "test_clips.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// At 1000 Hz one frame is one millisecond, so Clip(0.1f, ...) has 100 frames and times in the
// tests can be worked out by hand.
std::shared_ptr<AudioClip> Clip(float seconds, const std::string& name) {
  return AudioClip::FromPcm(
      audio::testing::ConstantClip(0.5f, static_cast<std::size_t>(seconds * 1000), 1000, name),
      "Audio/" + name);
}

// Gives each test its own headless engine and a data folder named after the test, so tests do not
// share files. Installing the audio system is left to the tests, because one of them checks what a
// source does without it.
class AudioComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vh-audio-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    EngineConfig config;
    config.assetsDir = VH_ASSETS_DIR;
    config.dataDir = dir.string();
    config.headless = true;
    config.seed = 1;
    eng = std::make_unique<Engine>(config);
    // Keeps every line that is not Info, so a test can demand silence or count warnings. The sink
    // captures the fixture, which outlives the engine because TearDown resets it.
    eng->log().AddSink([this](const LogLine& line) {
      if (line.level != LogLevel::Info) lines.push_back(line.text);
    });
  }
  void TearDown() override {
    // The engine goes first, so it is no longer using its data folder when that is deleted.
    eng.reset();
    std::filesystem::remove_all(dir);
  }
  // By the time this returns the source has woken. With playOnAwake at its default it is already
  // playing, provided an audio system is installed.
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
    eng->BeginBatch();  // as a scene load does: fields are set before Awake
    GameObject* go = eng->CreateGameObject("speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->loop = loop;
    eng->EndBatch();
    return source;
  }
  // Call this only after the test has run AudioEngineSystem::Install, since it goes through the
  // current system.
  audio::Mixer& mixer() { return audio::AudioEngineSystem::Current()->mixer(); }

  std::filesystem::path dir;
  std::unique_ptr<Engine> eng;
  std::vector<std::string> lines;
};

TEST_F(AudioComponents, ClipsPlayOnAwakeAndEndOnTheUnscaledFrameClock) {
  audio::AudioEngineSystem::Install(*eng);
  AudioSource* source = MakeSource(Clip(0.1f, "beep"));
  EXPECT_TRUE(source->isPlaying()) << "playOnAwake";
  eng->time().timeScale = 0;  // a frozen game does not freeze its sound
  eng->Tick(0.05);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.05f, 1e-4);
  // 0.05 + 0.06 = 0.11 s, just past the 0.1 s clip, so a source that does not loop has ended.
  eng->Tick(0.06);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(lines.empty());
}

TEST_F(AudioComponents, FieldsWrittenDirectlyReachTheMixerByTheEndOfTheFrame) {
  audio::AudioEngineSystem::Install(*eng);
  AudioSource* source = MakeSource(Clip(1, "music"), true);
  source->mute = true;
  source->volume = 0.25f;
  source->pitch = 2;
  // The fields are plain members, and the frame carries them to the mixer. It does so before the
  // sound moves: 0.1 s at pitch 2 gives 0.2 s, so the new pitch already counts for this frame.
  eng->Tick(0.1);
  audio::AudioSourceView view = source->View();
  EXPECT_TRUE(view.mute);
  EXPECT_FLOAT_EQ(view.volume, 0.25f);
  EXPECT_NEAR(view.time, 0.2, 1e-6) << "twice as fast, and muted sounds move on";
  EXPECT_TRUE(view.isPlaying);

  const auto other = Clip(1, "other");
  source->clip = other;
  // The frame notices the swapped clip and hands its samples to the mixer, which stops the old
  // sound even though it was looping.
  eng->Tick(0.01);
  EXPECT_EQ(source->View().clip, other->pcm());
  EXPECT_FALSE(source->isPlaying()) << "a new clip waits for Play";
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioComponents, DisablingStopsReenablingPlaysAgainAndDestroyFreesTheSource) {
  audio::AudioEngineSystem::Install(*eng);
  AudioSource* source = MakeSource(Clip(1, "engine"), true);
  // The horn lasts 1 s and only 0.3 s pass, so it can be missing from the view below only because
  // disabling dropped it.
  source->PlayOneShot(Clip(1, "horn"));
  eng->Tick(0.3);
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->View().oneShots.empty());
  source->gameObject()->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  // Playback starts over at 0 and does not resume at the 0.3 s where disabling cut it off.
  EXPECT_FLOAT_EQ(source->time(), 0);
  // Turning the object off and on must not leave a second source in the mixer.
  EXPECT_EQ(mixer().SourceCount(), 1u);
  eng->Destroy(source->gameObject());
  // Destroy only marks the object. The frame frees it, and its mixer source goes with it.
  eng->Tick(0.01);
  EXPECT_EQ(mixer().SourceCount(), 0u);
}

TEST_F(AudioComponents, ASourceFreedBeforeItWokeLeavesNothingBehind) {
  audio::AudioEngineSystem::Install(*eng);
  // The open batch holds back Awake, which lets the component be destroyed without ever having
  // woken.
  eng->BeginBatch();
  GameObject* go = eng->CreateGameObject("early");
  auto* source = go->AddComponent<AudioSource>();
  source->clip = Clip(1, "music");
  source->Play();  // before its Awake: the source exists in the mixer already
  eng->Destroy(source);
  eng->Tick(0.01);  // frees the component; the frame's end must not touch it any more
  // The batch closes after the component is gone, so closing it must not try to wake it.
  eng->EndBatch();
  eng->Tick(0.01);
  EXPECT_EQ(mixer().SourceCount(), 0u);
}

TEST_F(AudioComponents, ListenerVolumeAndPauseActOnEverySource) {
  audio::AudioEngineSystem::Install(*eng);
  AudioSource* music = MakeSource(Clip(2, "music"), true);
  // Volume is clamped to at most 1, so 1.5 reads back as 1.
  AudioListener::set_volume(1.5f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::set_volume(0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  // The volume is 0 here, yet the music still advances to 0.5 s: a silent listener does not hold
  // sounds, only a pause does.
  eng->Tick(0.5);
  AudioListener::set_pause(true);
  EXPECT_TRUE(AudioListener::pause());
  eng->Tick(0.5);
  EXPECT_NEAR(music->time(), 0.5f, 1e-4) << "held by the pause";
  AudioListener::set_pause(false);
  // The half second spent paused is not made up: 0.5 s before it and 0.5 s after it give 1.0 s.
  eng->Tick(0.5);
  EXPECT_NEAR(music->time(), 1.0f, 1e-4);
}

TEST_F(AudioComponents, MethodsAreCallableByNameThroughTheRegistry) {
  audio::AudioEngineSystem::Install(*eng);
  // Calls by name find their methods in the registry, so the audio types have to be registered
  // first.
  audio::RegisterAudioTypes();
  AudioSource* source = MakeSource(Clip(1, "music"));
  // The source already plays from waking. Stopping it first means that only the call by name can
  // make it play again.
  source->Stop();
  const Registry& registry = Registry::Get();
  ASSERT_NE(registry.Find("AudioListener"), nullptr);
  EXPECT_TRUE(registry.Call(*source, "Play", {}));
  EXPECT_TRUE(source->isPlaying());
  // Held as the base type Asset on purpose: the registry has to get from that back to the
  // AudioClip that PlayOneShot takes.
  const std::shared_ptr<Asset> shot = Clip(0.5f, "click");
  EXPECT_TRUE(registry.Call(*source, "PlayOneShot", MethodArg(shot)));
  EXPECT_EQ(source->View().oneShots.size(), 1u);
  EXPECT_TRUE(registry.Call(*source, "Pause", {}));
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioComponents, WithoutAnAudioSystemASourceWarnsOnceAndStaysSilent) {
  AudioSource* source = MakeSource(Clip(1, "music"));
  // Waking has already tried to play once, so this is the second attempt, and still just one
  // warning may appear.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr("no audio system"));
  // Without an audio system the listener reads as full volume, even if an earlier test in the same
  // process left it at 0.
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST(AudioDataFiles, ClipFieldsLoadFromResourcesAndDumpsShowWhatIsHeard) {
  // An assets folder of our own: one clip under Resources/Audio, as data files name it.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "vh-audio-data-files";
  // A run that broke off may have left the folder behind, and copy_file throws when its target
  // already exists.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Resources/Audio");
  std::filesystem::copy_file(std::filesystem::path(VH_ASSETS_DIR) / "Audio/music-menu.ogg",
                             root / "Resources/Audio/menu.ogg");
  std::filesystem::copy_file(std::filesystem::path(VH_ASSETS_DIR) / "Audio/ui-click.wav",
                             root / "Resources/Audio/click.wav");
  // The data text names its component type as a string, so both sets of types must be registered
  // before BuildObjects looks it up.
  RegisterEngineTypes();
  audio::RegisterAudioTypes();
  EngineConfig config;
  config.assetsDir = root.string();
  config.dataDir = (root / "data").string();
  config.headless = true;
  {
    // The engine lives in an inner scope, so it is gone before the folder under it is removed.
    Engine eng(config);
    audio::AudioEngineSystem::Install(eng);
    const char* text = R"({ "objects": [ { "name": "Music", "components": [
        { "type": "AudioSource", "clip": "Audio/menu", "loop": true, "volume": 0.5,
          "pitch": 1.25, "mute": false, "playOnAwake": true } ] } ] })";
    std::string error;
    auto parsed = ParseDataText(text, "music.json", &error);
    ASSERT_TRUE(parsed) << error;
    std::vector<GameObject*> roots;
    ASSERT_TRUE(BuildObjects(*parsed, nullptr, nullptr, roots, &error)) << error;
    auto* music = roots.at(0)->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip, nullptr);
    // The path stays as the data file wrote it, without the Resources folder or the extension.
    EXPECT_EQ(music->clip->path, "Audio/menu");
    // The menu loop has 211680 frames at 22050 Hz, which is 9.6 s.
    EXPECT_NEAR(music->clip->length(), 9.6f, 1e-3);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_FLOAT_EQ(music->pitch, 1.25f);
    EXPECT_TRUE(music->isPlaying()) << "playOnAwake from the file";

    music->PlayOneShot(eng.resources().Load<AudioClip>("Audio/click"));
    AudioListener::set_volume(0.25f);
    // 0.4 s is longer than the click and much shorter than the music, so the one-shot ends while
    // the main clip plays on.
    eng.Tick(0.4);
    const nlohmann::json dump = DumpWorld(eng);
    // 0.25 has an exact binary form, so comparing the float setting with a double needs no
    // tolerance.
    EXPECT_EQ(dump["audio"]["volume"], 0.25);
    EXPECT_EQ(dump["audio"]["paused"], false);
    // The file lists one component, but the AudioSource is at index 1 because the object has
    // another component before it.
    const nlohmann::json& state = dump["objects"][0]["components"][1]["state"];
    EXPECT_EQ(state["clip"], "menu");
    EXPECT_EQ(state["isPlaying"], true);
    EXPECT_EQ(state["time"], 0.5) << "0.4 s at pitch 1.25";
    EXPECT_EQ(state["oneShots"], nlohmann::json::array()) << "the click is over";

    EXPECT_EQ(eng.resources().TryLoad("Audio/none", typeid(AudioClip), &error), nullptr);
  }
  std::filesystem::remove_all(root);
}

TEST(AudioClipResource, LoadsByPathWithoutExtensionOrSaysWhy) {
  std::string error;
  const auto click = AudioClip::Load(VH_ASSETS_DIR, "Audio/ui-click", &error);
  ASSERT_NE(click, nullptr) << error;
  // The name is the last part of the path, while path keeps the whole string that was asked for.
  EXPECT_EQ(click->name, "ui-click");
  EXPECT_EQ(click->path, "Audio/ui-click");
  EXPECT_EQ(click->frequency(), 22050);
  EXPECT_GT(click->length(), 0.0f);
  // A missing clip gives null and an error text that quotes the requested path, with no exception.
  EXPECT_EQ(AudioClip::Load(VH_ASSETS_DIR, "Audio/none", &error), nullptr);
  EXPECT_THAT(error, HasSubstr("'Audio/none'"));
}

}  // namespace
}  // namespace engine
