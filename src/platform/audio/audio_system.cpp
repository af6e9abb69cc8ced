#include "platform/audio/audio_system.h"

#include <SDL.h>

#include <atomic>
#include <thread>

#include "platform/audio/headless_audio_device.h"
#include "platform/audio/sdl_audio_device.h"

namespace engine::audio {

namespace {

// Stands in while the sound card opens: nothing moves on, so each sound starts from where it
// was asked to once the card plays it.
class WaitingAudioDevice final : public AudioDevice {
 public:
  bool Open(Mixer& mixer, std::string& /*error*/) override {
    mixer_ = &mixer;
    return true;
  }
  void Close() override { mixer_ = nullptr; }
  void Update(double /*seconds*/) override {
    if (mixer_ != nullptr) mixer_->Update();
  }
  bool IsRealtime() const override { return true; }
  std::string_view Name() const override { return "opening"; }

 private:
  Mixer* mixer_ = nullptr;
};

std::unique_ptr<AudioDevice> OpenedOn(std::unique_ptr<AudioDevice> device, Mixer& mixer) {
  std::string unused;
  device->Open(mixer, unused);
  return device;
}

}  // namespace

struct AudioSystem::Opener {
  std::unique_ptr<SdlAudioDevice> device = std::make_unique<SdlAudioDevice>();
  std::thread thread;
  std::atomic<bool> done{false};
  bool ok = false;  // written by the thread before `done`
  std::string error;
};

AudioSystem::AudioSystem(MixerConfig config) : mixer_(config) {}

std::unique_ptr<AudioSystem> AudioSystem::Create(bool headless, const LogFn& log,
                                                 MixerConfig config) {
  std::unique_ptr<AudioSystem> system(new AudioSystem(config));
  system->log_ = log;
  if (headless) {
    system->device_ = OpenedOn(std::make_unique<HeadlessAudioDevice>(), system->mixer_);
  } else {
    system->device_ = OpenedOn(std::make_unique<WaitingAudioDevice>(), system->mixer_);
    system->opener_ = std::make_unique<Opener>();
  }
  return system;
}

AudioSystem::~AudioSystem() {
  Close();
}

void AudioSystem::StartOpening() {
  Opener* o = opener_.get();
  Mixer* mixer = &mixer_;
  o->thread = std::thread([o, mixer] {
    o->ok = o->device->Open(*mixer, o->error);
    // SDL keeps its error text per thread and frees it only for threads it started itself.
    SDL_TLSCleanup();
    o->done.store(true, std::memory_order_release);
  });
}

void AudioSystem::Settle() {
  opener_->thread.join();
  device_->Close();
  if (opener_->ok) {
    device_ = std::move(opener_->device);
  } else {
    if (log_) {
      log_("No audio device could be opened (" + opener_->error +
           "); the game runs without sound.");
    }
    device_ = OpenedOn(std::make_unique<HeadlessAudioDevice>(), mixer_);
  }
  opener_.reset();
}

void AudioSystem::FinishOpening() {
  if (!opener_) return;
  if (!opener_->thread.joinable()) StartOpening();
  Settle();
}

void AudioSystem::Update(double seconds) {
  if (opener_) {
    if (!opener_->thread.joinable()) {
      StartOpening();
    } else if (opener_->done.load(std::memory_order_acquire)) {
      Settle();
    }
  }
  device_->Update(seconds);
}

void AudioSystem::Close() {
  // An open under way is waited for (its device is then closed with the rest); one never
  // started is not started now.
  if (opener_ && opener_->thread.joinable()) Settle();
  opener_.reset();
  if (device_) device_->Close();
}

}  // namespace engine::audio
