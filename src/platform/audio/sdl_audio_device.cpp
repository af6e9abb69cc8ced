#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>

#include "platform/audio/mixer.h"

namespace engine::audio {

// 512 frames is about 11 ms at 48 kHz: short enough that a button click is heard at once.
constexpr Uint16 kBufferFrames = 512;

bool SdlAudioDevice::Open(Mixer& mixer, std::string& error) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  mixer_ = &mixer;
  SDL_AudioSpec want{};
  want.freq = mixer.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, the mixer stays simple.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    Close();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  mixer_ = nullptr;
}

void SdlAudioDevice::Update(double /*seconds*/) {
  // The sound card sets the pace; the frame only frees what finished playing.
  if (mixer_ != nullptr) mixer_->Update();
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
  device->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine::audio
