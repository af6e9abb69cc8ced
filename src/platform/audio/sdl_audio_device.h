#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace engine::audio {

/// The SDL audio drivers to try, in order, as a comma-separated hint: the sound servers first,
/// then, only on a machine with a sound card, raw ALSA and the rest SDL offers (without a card
/// they write a screenful of "cannot find card" lines before they fail); never the dummy or
/// file-writing ones. `available` is SDL's list of compiled-in drivers.
std::string PreferredAudioDrivers(const std::vector<std::string>& available, bool hasSoundCard);
/// True when /dev/snd holds a PCM device.
bool HasAlsaSoundCard();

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
