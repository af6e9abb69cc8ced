#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/audio/mixer.h"

namespace engine::audio {

// 512 frames is about 11 ms at 48 kHz: short enough that a button click is heard at once.
constexpr Uint16 kBufferFrames = 512;

std::string PreferredAudioDrivers(const std::vector<std::string>& available, bool hasSoundCard) {
  auto offered = [&](const std::string& d) {
    return std::find(available.begin(), available.end(), d) != available.end();
  };
  std::vector<std::string> order;
  for (const char* server : {"pipewire", "pulseaudio"})
    if (offered(server)) order.push_back(server);
  // Everything else SDL offers (ALSA, OSS, sndio, which itself goes through ALSA) talks to the
  // hardware: without a sound card each of them only adds its own lines before failing.
  if (hasSoundCard) {
    if (offered("alsa")) order.push_back("alsa");
    for (const std::string& d : available) {
      if (d == "dummy" || d == "disk") continue;
      if (std::find(order.begin(), order.end(), d) == order.end()) order.push_back(d);
    }
  }
  std::string hint;
  for (const std::string& d : order) hint += (hint.empty() ? "" : ",") + d;
  return hint;
}

bool HasAlsaSoundCard() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
    if (entry.path().filename().string().rfind("pcmC", 0) == 0) return true;
  return false;
}

bool SdlAudioDevice::Open(Mixer& mixer, std::string& error) {
  Close();
  // The player's own SDL_AUDIODRIVER wins; otherwise the order above.
  if (!SDL_GetHint(SDL_HINT_AUDIODRIVER)) {
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
      available.emplace_back(SDL_GetAudioDriver(i));
    std::string order = PreferredAudioDrivers(available, HasAlsaSoundCard());
    if (order.empty()) {
      error = "no sound server is running and no sound card was found";
      return false;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, order.c_str());
  }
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
