#include "platform/audio/audio_engine_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_loader.h"
#include "platform/engine/dump.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"

namespace engine::audio {

namespace {

// A tenth of a second of nothing: long enough that looping and seeking behave as for any clip.
ClipPtr SilentClip(const std::string& path) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = path.substr(path.find_last_of('/') + 1);
  clip->sampleRate = 22050;
  clip->channels = 1;
  clip->samples.assign(2205, 0.0f);
  return clip;
}

std::shared_ptr<Asset> LoadClipResource(const std::string& file, const std::string& path,
                                        std::string* /*error*/) {
  ClipLoadResult loaded = LoadClipFile(file);
  if (!loaded) {
    // One broken sound must not keep a scene (the start scene among them) from loading: the
    // clip is there, silent, and the line says why.
    Debug::LogError(file + ": " + loaded.error + "; the clip plays as silence");
    return engine::AudioClip::FromPcm(SilentClip(path), path);
  }
  return engine::AudioClip::FromPcm(std::move(loaded.clip), path);
}

}  // namespace

AudioEngineSystem* AudioEngineSystem::Install(Engine& engine, MixerConfig config) {
  if (auto* existing = engine.GetSystem<AudioEngineSystem>()) return existing;
  Log& log = engine.log();
  auto* system = engine.AddSystem<AudioEngineSystem>(
      engine.config().headless,
      [&log](const std::string& warning) { log.Write(LogLevel::Warning, warning); }, config);
  // Clip fields of data files ("Audio/ui-click") load through these.
  for (const char* ext : {"ogg", "wav"}) {
    engine.resources().RegisterLoader(ext, typeid(engine::AudioClip), LoadClipResource);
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
    : audio_(AudioSystem::Create(headless, log, config)) {}

void AudioEngineSystem::EndFrame(double unscaledDt) {
  for (AudioSource* source : sources_) source->SyncFields();
  audio_->Update(unscaledDt);
}

void AudioEngineSystem::Shutdown() {
  // The device stops here; the mixer stays until the engine frees its systems, after every
  // object's OnDestroy has let go of its source.
  audio_->device().Close();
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
