#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"

namespace engine::audio {

/// The mixer and the device it plays through. Owned by the engine, one per app run.
class AudioSystem {
 public:
  using LogFn = std::function<void(const std::string& warning)>;

  /// Opens the SDL device unless `headless`; when no device can be opened, logs one warning
  /// through `log` and runs headless instead. Never fails.
  static std::unique_ptr<AudioSystem> Create(bool headless, const LogFn& log,
                                             MixerConfig config = {});
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  Mixer& mixer() { return mixer_; }
  AudioDevice& device() { return *device_; }
  bool IsHeadless() const { return !device_->IsRealtime(); }
  /// Main thread, once per frame, with the frame's unscaled time in seconds.
  void Update(double seconds) { device_->Update(seconds); }

 private:
  explicit AudioSystem(MixerConfig config) : mixer_(config) {}

  Mixer mixer_;  // declared before the device: the device stops before the mixer goes
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine::audio
