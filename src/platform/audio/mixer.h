#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audio/audio_source_state.h"
#include "platform/audio/listener_state.h"

namespace engine::audio {

/// Mixer settings. The defaults are what the game runs with; tests shorten the fades to zero
/// to compare samples exactly.
struct MixerConfig {
  int sampleRate = 48000;      ///< output frames per second
  double fadeSeconds = 0.005;  ///< click guard on start, stop, pause and gain changes
};

/// Handle to a source registered with a mixer. Generation-checked: stale once removed.
struct SourceId {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;
  friend bool operator==(SourceId, SourceId) = default;
};

/// Mixes every registered source (main clip and one-shots) into interleaved stereo float frames.
///
/// Threads: `Mix` runs on the audio device's thread; everything else on the main thread. One
/// mutex guards all state and is held for one buffer at most. The device thread never allocates
/// or frees: finished sounds are only marked there and freed by the main thread in `Update`,
/// `Advance` or the next edit.
class Mixer {
 public:
  explicit Mixer(MixerConfig config = {});

  int sampleRate() const { return config_.sampleRate; }

  /// Registers a new, silent source.
  SourceId AddSource();
  /// Stops the source and invalidates its handle; its last few milliseconds still fade out.
  void RemoveSource(SourceId id);
  bool IsValid(SourceId id) const;
  /// Number of sources with a valid handle.
  std::size_t SourceCount() const;

  /// Runs `f(AudioSourceState&)` under the lock. Returns false (and does not call `f`) for a
  /// stale handle. `f` must be short and must not call back into the mixer.
  template <class F>
  bool Edit(SourceId id, F&& f) {
    std::lock_guard lock(mutex_);
    AudioSourceState* state = Find(id);
    if (state == nullptr) return false;
    state->Prune();
    std::forward<F>(f)(*state);
    return true;
  }
  /// What the source is doing, or nothing for a stale handle.
  std::optional<AudioSourceView> View(SourceId id) const;

  /// Global output volume, clamped to 0..1.
  void SetListenerVolume(float volume);
  /// Global pause: every source holds where it is until the pause ends.
  void SetListenerPause(bool pause);
  ListenerState Listener() const;

  /// Device thread: writes `frames` interleaved stereo frames (2 * frames floats) to `out`.
  void Mix(float* out, std::size_t frames);
  /// Headless devices: moves every playing sound on by `seconds` without producing output, so
  /// clips end when their time is up.
  void Advance(double seconds);
  /// Main thread, once per frame: frees finished sounds and removed sources.
  void Update();

 private:
  enum class Use : std::uint8_t { kFree, kLive, kDying };
  struct Slot {
    AudioSourceState state;
    std::uint32_t generation = 1;
    Use use = Use::kFree;
  };

  AudioSourceState* Find(SourceId id);
  const AudioSourceState* Find(SourceId id) const;
  void CollectLocked();
  void RenderSource(AudioSourceState& source, float* out, std::size_t frames);
  bool RenderVoice(Voice& voice, bool fadingOut, bool loop, float pitch, float gainFrom,
                   float gainTo, float* out, std::size_t frames) const;
  void AdvanceSource(AudioSourceState& source, double seconds);

  MixerConfig config_;
  float fadeStep_ = 1;  // envelope change per output frame
  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  ListenerState listener_;
  float outputGain_ = 1;  // smoothed listener volume
};

}  // namespace engine::audio
