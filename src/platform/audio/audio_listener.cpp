/*
 * Forwards the static volume and pause to the current engine's mixer, looked up on each call, and
 * stores nothing itself. Without an audio system the getters report full volume and not paused,
 * and the setters do nothing.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_engine_system.h"

namespace engine {

float AudioListener::volume() {
  auto* system = audio::AudioEngineSystem::Current();
  return system ? system->mixer().Listener().volume : 1.0f;
}

void AudioListener::set_volume(float volume) {
  if (auto* system = audio::AudioEngineSystem::Current()) system->mixer().SetListenerVolume(volume);
}

bool AudioListener::pause() {
  auto* system = audio::AudioEngineSystem::Current();
  return system ? system->mixer().Listener().pause : false;
}

void AudioListener::set_pause(bool pause) {
  if (auto* system = audio::AudioEngineSystem::Current()) system->mixer().SetListenerPause(pause);
}

}  // namespace engine
