#include "platform/audio/audio_system.h"

#include "platform/audio/headless_audio_device.h"
#include "platform/audio/sdl_audio_device.h"

namespace engine::audio {

std::unique_ptr<AudioSystem> AudioSystem::Create(bool headless, const LogFn& log,
                                                 MixerConfig config) {
  std::unique_ptr<AudioSystem> system(new AudioSystem(config));
  if (!headless) {
    auto sdl = std::make_unique<SdlAudioDevice>();
    std::string error;
    if (sdl->Open(system->mixer_, error)) {
      system->device_ = std::move(sdl);
    } else if (log) {
      log("No audio device could be opened (" + error + "); the game runs without sound.");
    }
  }
  if (!system->device_) {
    auto none = std::make_unique<HeadlessAudioDevice>();
    std::string unused;
    none->Open(system->mixer_, unused);
    system->device_ = std::move(none);
  }
  return system;
}

AudioSystem::~AudioSystem() {
  if (device_) device_->Close();
}

}  // namespace engine::audio
