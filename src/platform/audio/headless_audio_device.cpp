/*
 * Drives the mixer from the frame clock by passing each update's seconds to Advance, and does
 * nothing while no mixer is attached.
 */
#include "platform/audio/headless_audio_device.h"

#include "platform/audio/mixer.h"

namespace engine::audio {

bool HeadlessAudioDevice::Open(Mixer& mixer, std::string& /*error*/) {
  mixer_ = &mixer;
  return true;
}

void HeadlessAudioDevice::Update(double seconds) {
  if (mixer_ != nullptr) mixer_->Advance(seconds);
}

}  // namespace engine::audio
