#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/voice.h"

namespace engine::audio {

/// What a source is doing, for tests and debug views.
struct AudioSourceView {
  ClipPtr clip;            ///< the source's clip (may be empty)
  bool isPlaying = false;  ///< main clip playing and not paused
  bool paused = false;
  bool mute = false;
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  double time = 0;                ///< position of the main clip in seconds
  std::vector<ClipPtr> oneShots;  ///< one-shots still to be heard, oldest first
};

/// The state of one audio source: its settings, its main clip and its one-shots. Pure data and
/// rules; the mixer renders it and advances its positions. Not thread-safe by itself: the
/// mixer's lock guards it.
class AudioSourceState {
 public:
  static constexpr float kMaxPitch = 3.0f;

  const ClipPtr& clip() const { return clip_; }
  /// Changing the clip stops the main clip (one-shots go on).
  void SetClip(ClipPtr clip);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  /// A muted source stays silent but keeps moving, so unmuting goes on mid-clip.
  void SetMute(bool mute) { mute_ = mute; }
  float volume() const { return volume_; }
  /// Clamped to 0..1.
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  /// Playback speed factor (2 plays twice as fast and an octave up), clamped to 0..kMaxPitch;
  /// it applies to the main clip and the one-shots.
  void SetPitch(float pitch);

  /// Starts the main clip from its beginning (restarts it when it already plays). No clip: no-op.
  void Play();
  /// Plays `clip` once on top of whatever the source plays; any number may overlap. Volume
  /// scale is clamped to 0..1. On a paused source the one-shot waits for UnPause.
  void PlayOneShot(ClipPtr clip, float volumeScale = 1);
  /// Holds the main clip and the one-shots where they are.
  void Pause();
  /// Goes on from where Pause held them.
  void UnPause();
  /// Stops the main clip (back to its beginning) and drops every one-shot.
  void Stop();

  /// True while the main clip plays and is not paused; one-shots do not count.
  bool isPlaying() const { return playing_ && !paused_; }
  bool paused() const { return paused_; }
  /// Position of the main clip in seconds.
  double time() const;
  /// Moves the main clip to `seconds`, clamped into the clip.
  void SetTime(double seconds);

  AudioSourceView View() const;

  // ---- Used by the mixer, always under its lock. ----

  /// True when the main voice moves on: started and not paused.
  bool MainAdvances() const { return playing_ && !paused_; }
  Voice& mainVoice() { return main_; }
  std::vector<Voice>& extraVoices() { return extras_; }
  /// A non-looping main clip reached its end.
  void EndMain();
  /// Leaves a fading copy of every voice that is being heard and silences the originals, which
  /// then fade back in when they move again. Used for pause and the global pause.
  void SpawnTails();
  /// Frees finished voices. Main thread only: it may release the last reference to a clip.
  void Prune();
  /// True when something is still to be heard from this source (used to free removed sources).
  bool HasVoices() const;
  /// Smoothed gain the mixer applies, so volume and mute changes do not click.
  float& gainNow() { return gainNow_; }

 private:
  ClipPtr clip_;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  Voice main_;
  std::vector<Voice> extras_;  // one-shots and tails
  float gainNow_ = 1;

  void TailMain();
};

}  // namespace engine::audio
