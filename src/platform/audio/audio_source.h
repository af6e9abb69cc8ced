#pragma once
// A sound emitter on a game object: one main clip (looping or not) and any number of one-shots
// on top. Its fields may be written directly; they reach the mixer with the next operation and
// at the end of every frame.

#include <memory>

#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_source_state.h"
#include "platform/audio/mixer.h"
#include "platform/engine/component.h"

namespace engine {

namespace audio {
class AudioEngineSystem;
}

class AudioSource : public Behaviour {
  VH_COMPONENT(AudioSource)
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  /// Silent but still moving on.
  bool mute = false;
  /// 0..1
  float volume = 1;
  /// Speed factor, 0..3; 2 plays twice as fast and an octave up.
  float pitch = 1;
  /// Play the clip whenever the component becomes enabled.
  bool playOnAwake = true;

  /// Starts the clip from its beginning.
  void Play();
  /// Plays `oneShot` once on top of everything else on this source.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale);
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot) { PlayOneShot(std::move(oneShot), 1.0f); }
  void Pause();
  void UnPause();
  /// Stops the clip and every one-shot.
  void Stop();
  /// The main clip plays and is not paused (one-shots do not count).
  bool isPlaying();
  /// Position of the main clip in seconds.
  float time();
  void set_time(float seconds);
  /// What the source plays, paused and muted flags, its one-shots (tests, dumps, debug views).
  audio::AudioSourceView View() const;

  /// Lets go of the mixer's source, also for a component freed before it ever woke.
  ~AudioSource() override { Detach(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Hands the fields to the mixer (the audio system calls it every frame).
  void SyncFields();

 private:
  /// The mixer's state of this source, created on first use; nullptr without an audio system.
  template <class F>
  void WithState(F&& f);
  void Detach();

  audio::AudioEngineSystem* system_ = nullptr;
  audio::SourceId id_;
};

}  // namespace engine
