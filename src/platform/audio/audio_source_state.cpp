/*
 * Keeps the playback state of one source: a main voice for its clip, and a list of extra voices
 * for one-shots and tails. When a restart, seek, pause, stop or clip change interrupts a voice
 * whose fade is above 0, a copy with its position and fade goes on in the list as a tail. Finished
 * extras stay listed until the next Play, PlayOneShot or Stop prunes them.
 */
#include "platform/audio/audio_source_state.h"

#include <algorithm>

namespace engine::audio {
namespace {

// Rejecting empty clips and zero rates here protects the division in time() and the FrameCount() -
// 1 in SetTime.
bool Playable(const ClipPtr& clip) {
  return clip && clip->FrameCount() > 0 && clip->sampleRate > 0;
}

// NaN fails every comparison and would slip through std::clamp into every mixed sample.
float ClampFinite(float value, float low, float high, float fallback) {
  return value == value ? std::clamp(value, low, high) : fallback;
}

Voice TailOf(const Voice& v) {
  Voice tail = v;
  tail.kind = Voice::Kind::kTail;
  return tail;
}

}  // namespace

void AudioSourceState::SetClip(ClipPtr clip) {
  // The fields are synced every frame, so without this check an unchanged clip would be stopped
  // each time.
  if (clip == clip_) return;
  TailMain();
  playing_ = false;
  main_ = Voice{};
  clip_ = std::move(clip);
}

void AudioSourceState::SetVolume(float volume) {
  // NaN becomes 0, so a bad volume is silent; a NaN pitch becomes normal speed.
  volume_ = ClampFinite(volume, 0.0f, 1.0f, 0.0f);
}

void AudioSourceState::SetPitch(float pitch) {
  pitch_ = ClampFinite(pitch, 0.0f, kMaxPitch, 1.0f);
}

void AudioSourceState::Play() {
  if (!Playable(clip_)) return;
  Prune();
  TailMain();
  main_ = Voice{clip_, 0.0, 1.0f, 0.0f, Voice::Kind::kMain, false};
  playing_ = true;
  paused_ = false;
}

void AudioSourceState::PlayOneShot(ClipPtr clip, float volumeScale) {
  if (!Playable(clip)) return;
  Prune();
  extras_.push_back(Voice{std::move(clip), 0.0, ClampFinite(volumeScale, 0.0f, 1.0f, 0.0f), 0.0f,
                          Voice::Kind::kOneShot, false});
}

void AudioSourceState::Pause() {
  // A repeated Pause returns before it can spawn tails again.
  if (paused_) return;
  SpawnTails();
  paused_ = true;
}

void AudioSourceState::UnPause() {
  paused_ = false;
}

void AudioSourceState::Stop() {
  TailMain();
  for (Voice& v : extras_) {
    if (v.kind != Voice::Kind::kOneShot) continue;
    // A one-shot with fade above 0 lives on as a tail. While paused it ends at once, since Pause
    // has already taken its tail; paused_ is therefore cleared only after this loop.
    if (v.fade > 0 && !paused_) {
      v.kind = Voice::Kind::kTail;
    } else {
      v.finished = true;
    }
  }
  playing_ = false;
  paused_ = false;
  main_.position = 0;
  main_.fade = 0;
  Prune();
}

double AudioSourceState::time() const {
  if (!Playable(clip_)) return 0.0;
  // Position counts clip frames: 22050 at 44100 Hz is 0.5 seconds.
  return main_.position / clip_->sampleRate;
}

void AudioSourceState::SetTime(double seconds) {
  if (!Playable(clip_)) return;
  TailMain();
  // SetClip leaves main_ empty, so a seek before the first Play has to put the clip in.
  main_.clip = clip_;
  const double last = static_cast<double>(clip_->FrameCount() - 1);
  // Clamped to a real frame: seeking to 2.0 in a one-second clip at 44100 Hz gives 88200, held to
  // 44099.
  main_.position = std::clamp(seconds * clip_->sampleRate, 0.0, last);
  main_.fade = 0;
}

AudioSourceView AudioSourceState::View() const {
  AudioSourceView view;
  view.clip = clip_;
  view.isPlaying = isPlaying();
  view.paused = paused_;
  view.mute = mute_;
  view.loop = loop_;
  view.volume = volume_;
  view.pitch = pitch_;
  view.time = time();
  for (const Voice& v : extras_) {
    if (v.kind == Voice::Kind::kOneShot && !v.finished) view.oneShots.push_back(v.clip);
  }
  return view;
}

void AudioSourceState::EndMain() {
  playing_ = false;
  main_.position = 0;
  main_.fade = 0;
}

void AudioSourceState::TailMain() {
  if (MainAdvances() && main_.fade > 0 && main_.clip) {
    extras_.push_back(TailOf(main_));
    // With the fade back at 0, a second call in a row adds no further tail.
    main_.fade = 0;
  }
}

void AudioSourceState::SpawnTails() {
  TailMain();
  // The count is fixed first so that tails appended below are not visited. Appending may
  // reallocate the list, so v must not be used after the push_back.
  const std::size_t count = extras_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Voice& v = extras_[i];
    if (v.kind != Voice::Kind::kOneShot || v.finished || v.fade <= 0) continue;
    Voice tail = TailOf(extras_[i]);
    extras_[i].fade = 0;
    extras_.push_back(std::move(tail));
  }
}

void AudioSourceState::Prune() {
  std::erase_if(extras_, [](const Voice& v) { return v.finished; });
}

bool AudioSourceState::HasVoices() const {
  if (MainAdvances()) return true;
  // Paused one-shots count too, as they are not finished.
  return std::any_of(extras_.begin(), extras_.end(), [](const Voice& v) { return !v.finished; });
}

}  // namespace engine::audio
