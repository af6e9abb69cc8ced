#pragma once

#include <cstdint>

#include "platform/audio/audio_device.h"

namespace engine::audio {

/// SDL2 output: stereo float at the mixer's rate (48000 Hz by default), SDL converting for the
/// hardware when it must. SDL calls the mixer on its own audio thread.
class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override { Close(); }

  bool Open(Mixer& mixer, std::string& error) override;
  void Close() override;
  void Update(double seconds) override;
  bool IsRealtime() const override { return true; }
  std::string_view Name() const override { return "sdl"; }

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  Mixer* mixer_ = nullptr;
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
};

}  // namespace engine::audio
