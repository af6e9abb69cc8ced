#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"

namespace engine::audio {

/// The mixer and the device it plays through. Owned by the engine, one per app run.
///
/// The sound card is opened on a thread of its own: a sound server can take a tenth of a second
/// to answer, or to time out on a machine without one, and the window should not wait for it.
/// The thread starts at the first Update (the end of the game's first frame, once the window and
/// its input have started their parts of SDL, whose start-up calls must not run at once). Sounds
/// played before the device is open are kept, not lost: they start from their beginning when it
/// opens. When it cannot be opened, one warning goes to the log and the sounds move on with the
/// frame clock as headless.
class AudioSystem {
 public:
  using LogFn = std::function<void(const std::string& warning)>;

  /// Headless at once when `headless`; otherwise the SDL device is opened in the background.
  /// Never fails.
  static std::unique_ptr<AudioSystem> Create(bool headless, const LogFn& log,
                                             MixerConfig config = {});
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  Mixer& mixer() { return mixer_; }
  /// The device in use: while the sound card is being opened, one that holds every sound.
  AudioDevice& device() { return *device_; }
  /// No sound card is (or will be) behind the mixer. False while one is being opened.
  bool IsHeadless() const { return !device_->IsRealtime(); }
  /// True until the background open has ended and its device (or the headless one) took over.
  bool Opening() const { return opener_ != nullptr; }
  /// Starts the open if it has not started, waits for it to end and puts its device in place.
  void FinishOpening();
  /// Main thread, once per frame, with the frame's unscaled time in seconds.
  void Update(double seconds);
  /// Stops the output (waiting for an open under way first); no mixer call is made after it.
  void Close();

 private:
  struct Opener;
  explicit AudioSystem(MixerConfig config);
  void StartOpening();
  void Settle();

  Mixer mixer_;  // declared before the device: the device stops before the mixer goes
  std::unique_ptr<AudioDevice> device_;
  std::unique_ptr<Opener> opener_;
  LogFn log_;
};

}  // namespace engine::audio
