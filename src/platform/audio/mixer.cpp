/*
 * Sums the voices of all sources into stereo frames, or moves them on by time alone. Mix goes
 * through RenderSource and RenderVoice, then applies the smoothed listener gain; Advance takes the
 * same steps through AdvanceSource without output. Mix leaves finished voices in place, and
 * CollectLocked, run by Advance and Update, has them freed and recycles removed slots. A slot goes
 * from free to live to dying and back, and its generation tells old handles from new. The public
 * methods take the one mutex, which is not recursive, so they must not call each other; the
 * private helpers expect it to be held.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {
namespace {

// Moves `from` towards `to` by at most `maxStep`.
float Approach(float from, float to, float maxStep) {
  // The min and max stop the value at `to`, so a large step cannot overshoot and swing back.
  if (from < to) return std::min(to, from + maxStep);
  return std::max(to, from - maxStep);
}

// Goes by the fade alone, not by volume, so a muted source with a faded-in voice still counts.
bool AnyAudible(AudioSourceState& source) {
  if (source.mainVoice().fade > 0) return true;
  for (const Voice& v : source.extraVoices()) {
    if (!v.finished && v.fade > 0) return true;
  }
  return false;
}

}  // namespace

Mixer::Mixer(MixerConfig config) : config_(config) {
  // The rate is a divisor in RenderVoice, so it is kept at 1 or more.
  config_.sampleRate = std::max(1, config_.sampleRate);
  const double fadeFrames = std::max(0.0, config_.fadeSeconds) * config_.sampleRate;
  // The defaults give 0.005 * 48000 = 240 frames and a step of 1/240. A fade shorter than one
  // frame gets a step of 1, which completes any change between 0 and 1 in a single frame.
  fadeStep_ = fadeFrames >= 1.0 ? static_cast<float>(1.0 / fadeFrames) : 1.0f;
}

SourceId Mixer::AddSource() {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.use != Use::kFree) continue;
    // A reused slot keeps the generation that RemoveSource raised, so handles to its former source
    // stay stale.
    slot.state = AudioSourceState{};
    slot.use = Use::kLive;
    return {static_cast<std::uint32_t>(i), slot.generation};
  }
  slots_.push_back(Slot{});
  slots_.back().use = Use::kLive;
  return {static_cast<std::uint32_t>(slots_.size() - 1), slots_.back().generation};
}

void Mixer::RemoveSource(SourceId id) {
  std::lock_guard lock(mutex_);
  AudioSourceState* state = Find(id);
  if (state == nullptr) return;
  state->Stop();
  Slot& slot = slots_[id.index];
  slot.use = Use::kDying;
  // Raised at once, so the handle is dead while the dying slot goes on rendering its fade-out.
  // CollectLocked frees the slot later.
  ++slot.generation;
}

bool Mixer::IsValid(SourceId id) const {
  std::lock_guard lock(mutex_);
  return Find(id) != nullptr;
}

std::size_t Mixer::SourceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(),
                                                [](const Slot& s) { return s.use == Use::kLive; }));
}

std::optional<AudioSourceView> Mixer::View(SourceId id) const {
  std::lock_guard lock(mutex_);
  const AudioSourceState* state = Find(id);
  if (state == nullptr) return std::nullopt;
  return state->View();
}

void Mixer::SetListenerVolume(float volume) {
  std::lock_guard lock(mutex_);
  listener_.volume = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;  // NaN: silent
}

void Mixer::SetListenerPause(bool pause) {
  std::lock_guard lock(mutex_);
  // Without this, setting the pause again would spawn tails a second time.
  if (pause == listener_.pause) return;
  if (pause) {
    // Tails are rendered even during the global pause, so the held voices can stop at once without
    // a click. Dying slots take part too.
    for (Slot& slot : slots_) {
      if (slot.use != Use::kFree) slot.state.SpawnTails();
    }
  }
  listener_.pause = pause;
}

ListenerState Mixer::Listener() const {
  std::lock_guard lock(mutex_);
  return listener_;
}

void Mixer::Mix(float* out, std::size_t frames) {
  if (out == nullptr || frames == 0) return;
  // Cleared before locking, since the buffer is not shared state and the main thread need not wait
  // for it.
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard lock(mutex_);
  bool wasAudible = false;
  for (Slot& slot : slots_) {
    if (slot.use == Use::kFree) continue;
    // Asked before rendering, which raises the fade of starting voices; asked afterwards, a first
    // sound would look as if it had already been audible.
    wasAudible = wasAudible || AnyAudible(slot.state);
    RenderSource(slot.state, out, frames);
  }
  const float target = listener_.volume;
  // From silence the output starts at the listener's volume rather than sliding to it, so a
  // game that starts with sound off never lets the first sound through for a few milliseconds.
  if (!wasAudible) outputGain_ = target;
  float gain = outputGain_;
  for (std::size_t i = 0; i < frames; ++i) {
    gain = Approach(gain, target, fadeStep_);
    // A hard limit keeps a pile-up of loud sounds from reaching the device out of range.
    out[2 * i] = std::clamp(out[2 * i] * gain, -1.0f, 1.0f);
    out[2 * i + 1] = std::clamp(out[2 * i + 1] * gain, -1.0f, 1.0f);
  }
  outputGain_ = gain;
}

void Mixer::RenderSource(AudioSourceState& source, float* out, std::size_t frames) {
  const float target = source.mute() ? 0.0f : source.volume();
  float& gain = source.gainNow();
  // Nothing heard yet: start at the right level instead of sliding up to it.
  if (!AnyAudible(source)) gain = target;
  const float pitch = source.pitch();
  const bool held = listener_.pause;

  if (!held && source.MainAdvances()) {
    Voice& main = source.mainVoice();
    // The gain goes in by value, so the main clip and the extras all ramp from the same starting
    // level.
    if (RenderVoice(main, false, source.loop(), pitch, gain, target, out, frames)) {
      source.EndMain();
    }
  }
  for (Voice& v : source.extraVoices()) {
    if (v.finished) continue;
    const bool tail = v.kind == Voice::Kind::kTail;
    // Tails ignore both pauses, because they are the fade-out that a pause leaves behind.
    if (!tail && (held || source.paused())) continue;
    if (RenderVoice(v, tail, false, pitch, gain, target, out, frames)) v.finished = true;
  }
  // Moves the stored gain once for the whole buffer, matching the ramp inside each voice: with a
  // step of 1/240, 120 frames move it by up to 0.5. It moves even when no voice was rendered.
  gain = Approach(gain, target, fadeStep_ * static_cast<float>(frames));
}

// Adds the voice to `out` by linear interpolation at a fractional position and returns true when
// the voice is over. The caller then has to end it or mark it finished.
bool Mixer::RenderVoice(Voice& v, bool fadingOut, bool loop, float pitch, float gainFrom,
                        float gainTo, float* out, std::size_t frames) const {
  const AudioClip& clip = *v.clip;
  const std::size_t count = clip.FrameCount();
  if (count == 0) return true;
  // Source frames per output frame: a 22050 Hz clip at pitch 2 on a 48000 Hz output steps by
  // 0.91875.
  const double step = static_cast<double>(pitch) * clip.sampleRate / config_.sampleRate;
  // At pitch 0 a sound stands still; rendering it would only put a constant offset out.
  if (step <= 0) return fadingOut;
  const float* samples = clip.samples.data();
  const std::size_t channels = static_cast<std::size_t>(clip.channels);
  // A mono clip feeds its one channel to both sides; channels beyond the second are not read.
  const std::size_t right = channels >= 2 ? 1 : 0;
  const double length = static_cast<double>(count);
  float gain = gainFrom;

  // Steady state (no fade, no gain slide, no wrap or end within the buffer) is nearly every
  // buffer of a running sound; it gets a loop without the per-frame checks.
  const double lastRead = v.position + step * static_cast<double>(frames);
  // The bound also covers the neighbour frame `b`: in a clip of 100 frames, positions below 99
  // read frame 99 at the furthest.
  if (!fadingOut && v.fade >= 1 && gainFrom == gainTo && lastRead < length - 1) {
    const float amp = gain * v.volumeScale;
    double pos = v.position;
    for (std::size_t i = 0; i < frames; ++i, pos += step) {
      const std::size_t i0 = static_cast<std::size_t>(pos);
      const float frac = static_cast<float>(pos - static_cast<double>(i0));
      const float* a = samples + i0 * channels;
      const float* b = a + channels;
      out[2 * i] += (a[0] + (b[0] - a[0]) * frac) * amp;
      out[2 * i + 1] += (a[right] + (b[right] - a[right]) * frac) * amp;
    }
    v.position = pos;
    return false;
  }

  for (std::size_t i = 0; i < frames; ++i) {
    if (fadingOut) {
      // Lowered before the frame is written, so with a step of 1 a tail ends without adding a
      // sample.
      v.fade -= fadeStep_;
      if (v.fade <= 0) {
        v.fade = 0;
        return true;
      }
    } else if (v.fade < 1) {
      v.fade = std::min(1.0f, v.fade + fadeStep_);
    }
    gain = Approach(gain, gainTo, fadeStep_);

    const std::size_t i0 = static_cast<std::size_t>(v.position);
    std::size_t i1 = i0 + 1;
    // At position 99.5 of 100 frames a looping clip blends frame 99 into frame 0, while any other
    // holds frame 99.
    if (i1 >= count) i1 = loop ? 0 : i0;
    const float frac = static_cast<float>(v.position - static_cast<double>(i0));
    const float* a = samples + i0 * channels;
    const float* b = samples + i1 * channels;
    const float left = a[0] + (b[0] - a[0]) * frac;
    const float rightValue = a[right] + (b[right] - a[right]) * frac;
    const float amp = gain * v.fade * v.volumeScale;
    out[2 * i] += left * amp;
    out[2 * i + 1] += rightValue * amp;

    v.position += step;
    if (v.position >= length) {
      if (!loop) return true;
      // Keeps the overshoot so the loop stays in time: 100.4 in 100 frames goes on at 0.4. It also
      // copes with a step longer than the clip.
      v.position = std::fmod(v.position, length);
    }
  }
  return false;
}

void Mixer::Advance(double seconds) {
  std::lock_guard lock(mutex_);
  // Zero, negative or NaN time moves nothing, but finished voices are still collected below.
  if (seconds > 0) {
    for (Slot& slot : slots_) {
      if (slot.use != Use::kFree) AdvanceSource(slot.state, seconds);
    }
  }
  CollectLocked();
}

void Mixer::AdvanceSource(AudioSourceState& source, double seconds) {
  const bool held = listener_.pause;
  const double speed = source.pitch();
  // Returns true when a sound that does not loop has had its time.
  auto move = [&](Voice& v, bool loop) {
    const double length = static_cast<double>(v.clip->FrameCount());
    // Counted in the clip's own frames, so the output rate plays no part: 0.5 s of a 22050 Hz clip
    // at pitch 2 is 22050 frames.
    v.position += seconds * v.clip->sampleRate * speed;
    v.fade = 1;
    if (v.position < length) return false;
    if (!loop) return true;
    v.position = std::fmod(v.position, length);
    return false;
  };
  // The order matters: `move` changes the position, so it must run only after both checks have
  // passed.
  if (!held && source.MainAdvances() && move(source.mainVoice(), source.loop())) {
    source.EndMain();
  }
  for (Voice& v : source.extraVoices()) {
    if (v.finished) continue;
    if (v.kind == Voice::Kind::kTail) {
      v.finished = true;  // nothing is heard headless, so a fade-out is over at once
    } else if (!held && !source.paused() && move(v, false)) {
      v.finished = true;
    }
  }
}

void Mixer::Update() {
  std::lock_guard lock(mutex_);
  CollectLocked();
}

void Mixer::CollectLocked() {
  for (Slot& slot : slots_) {
    if (slot.use == Use::kFree) continue;
    // Pruned first, so that voices already finished do not keep a dying slot in use.
    slot.state.Prune();
    if (slot.use == Use::kDying && !slot.state.HasVoices()) {
      // Resetting the state drops its clip reference now instead of when the slot is next reused.
      slot.state = AudioSourceState{};
      slot.use = Use::kFree;
    }
  }
}

AudioSourceState* Mixer::Find(SourceId id) {
  // A default SourceId has index UINT32_MAX and is turned away here.
  if (id.index >= slots_.size()) return nullptr;
  Slot& slot = slots_[id.index];
  if (slot.use != Use::kLive || slot.generation != id.generation) return nullptr;
  return &slot.state;
}

const AudioSourceState* Mixer::Find(SourceId id) const {
  // The cast is sound because the other overload only reads; this one hands the result back as
  // const.
  return const_cast<Mixer*>(this)->Find(id);
}

}  // namespace engine::audio
