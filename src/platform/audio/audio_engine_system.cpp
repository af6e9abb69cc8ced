#include "platform/audio/audio_engine_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_decoder.h"
#include "platform/audio/clip_loader.h"
#include "platform/engine/dump.h"
#include "platform/engine/file_read.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"

namespace engine::audio {

namespace {

// The file is read now, so a missing or unreadable one is reported while the scene loads. WAV is
// only converted, so it is decoded at once too. With a sound card Ogg Vorbis waits for the first
// play or for the background decoder, so that the window does not wait for it; headless runs
// (tests, replays, benchmarks) decode it at once, so that no frame they step decodes a clip.
std::shared_ptr<Asset> LoadClipResource(ClipDecoder* decoder, const std::string& file,
                                        const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string name = std::filesystem::path(file).stem().string();
  ClipLoadResult now;
  if (FileReadResult read = ReadRegularFile(file, bytes); !read) {
    now = ClipLoadResult::Fail("sound file " + read.error);
  } else if (!decoder || bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
    now = DecodeClip(bytes, std::move(name));
  } else {
    auto pending = std::make_shared<PendingClip>(std::move(bytes), std::move(name));
    decoder->Queue(pending);
    return engine::AudioClip::FromPending(std::move(pending), path, file);
  }
  if (!now) {
    // One broken sound must not keep a scene (the start scene among them) from loading: the
    // clip is there, silent, and the line says why.
    Debug::LogError(file + ": " + now.error + "; the clip plays as silence");
    return engine::AudioClip::FromPcm(SilentClip(path), path);
  }
  return engine::AudioClip::FromPcm(std::move(now.clip), path);
}

}  // namespace

AudioEngineSystem* AudioEngineSystem::Install(Engine& engine, MixerConfig config) {
  if (auto* existing = engine.GetSystem<AudioEngineSystem>()) return existing;
  Log& log = engine.log();
  auto* system = engine.AddSystem<AudioEngineSystem>(
      engine.config().headless,
      [&log](const std::string& warning) { log.Write(LogLevel::Warning, warning); }, config);
  // Clip fields of data files ("Audio/ui-click") load through these.
  ClipDecoder* decoder = system->decoder();
  for (const char* ext : {"ogg", "wav"}) {
    engine.resources().RegisterLoader(
        ext, typeid(engine::AudioClip),
        [decoder](const std::string& file, const std::string& path, std::string* /*error*/) {
          return LoadClipResource(decoder, file, path);
        });
  }
  SetDumpAudioProvider([] {
    DumpAudioState state;
    if (auto* current = Current()) {
      const ListenerState listener = current->mixer().Listener();
      state.volume = listener.volume;
      state.paused = listener.pause;
    }
    return state;
  });
  return system;
}

AudioEngineSystem* AudioEngineSystem::Current() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->GetSystem<AudioEngineSystem>() : nullptr;
}

AudioEngineSystem::AudioEngineSystem(bool headless, const AudioSystem::LogFn& log,
                                     MixerConfig config)
    : audio_(AudioSystem::Create(headless, log, config)) {
  // With a sound card the clips are decoded ahead of their first play, off the main thread.
  if (!headless) decoder_ = std::make_unique<ClipDecoder>();
}

AudioEngineSystem::~AudioEngineSystem() = default;

void AudioEngineSystem::EndFrame(double unscaledDt) {
  if (decoder_) decoder_->Start();  // the first frame is done: decoding no longer delays it
  for (AudioSource* source : sources_) source->SyncFields();
  audio_->Update(unscaledDt);
}

void AudioEngineSystem::Shutdown() {
  // The device stops here; the mixer stays until the engine frees its systems, after every
  // object's OnDestroy has let go of its source.
  audio_->Close();
}

void AudioEngineSystem::Track(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
    sources_.push_back(source);
  }
}

void AudioEngineSystem::Untrack(AudioSource* source) {
  std::erase(sources_, source);
}

void RegisterAudioTypes() {
  Registry& registry = Registry::Get();
  registry.Component<AudioSource>()
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop)
      .Method("PlayOneShot", static_cast<void (AudioSource::*)(std::shared_ptr<engine::AudioClip>)>(
                                 &AudioSource::PlayOneShot));
  registry.Component<AudioListener>();

  // What a dump shows beside the fields: what is being heard right now.
  RegisterDumpState(std::string(AudioSource::kTypeName), [](const Component& c) {
    const AudioSourceView view = static_cast<const AudioSource&>(c).View();
    nlohmann::json oneShots = nlohmann::json::array();
    for (const ClipPtr& shot : view.oneShots) oneShots.push_back(shot->name);
    return nlohmann::json{{"clip", view.clip ? nlohmann::json(view.clip->name) : nullptr},
                          {"isPlaying", view.isPlaying},
                          {"paused", view.paused},
                          {"mute", view.mute},
                          {"time", std::round(view.time * 1000.0) / 1000.0},
                          {"oneShots", std::move(oneShots)}};
  });
}

}  // namespace engine::audio
