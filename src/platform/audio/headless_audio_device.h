#pragma once

#include "platform/audio/audio_device.h"

namespace engine::audio {

/// No output: each Update moves every sound on by the frame's time, so clips end on the
/// simulated clock exactly as they would have been heard.
class HeadlessAudioDevice final : public AudioDevice {
 public:
  bool Open(Mixer& mixer, std::string& error) override;
  void Close() override { mixer_ = nullptr; }
  void Update(double seconds) override;
  bool IsRealtime() const override { return false; }
  std::string_view Name() const override { return "headless"; }

 private:
  Mixer* mixer_ = nullptr;
};

}  // namespace engine::audio
