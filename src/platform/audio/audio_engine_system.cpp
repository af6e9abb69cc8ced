#include "platform/audio/audio_engine_system.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/registry.h"

namespace engine::audio {

AudioEngineSystem* AudioEngineSystem::Install(Engine& engine, MixerConfig config) {
  if (auto* existing = engine.GetSystem<AudioEngineSystem>()) return existing;
  Log& log = engine.log();
  return engine.AddSystem<AudioEngineSystem>(
      engine.config().headless,
      [&log](const std::string& warning) { log.Write(LogLevel::Warning, warning); }, config);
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
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop)
      .Method("PlayOneShot", static_cast<void (AudioSource::*)(std::shared_ptr<engine::AudioClip>)>(
                                 &AudioSource::PlayOneShot));
  registry.Component<AudioListener>();
}

}  // namespace engine::audio
