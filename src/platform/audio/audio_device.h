#pragma once

#include <string>
#include <string_view>

namespace engine::audio {

class Mixer;

/// Where the mixed sound goes. The real device pulls buffers from the mixer on its own thread;
/// the headless one has no output and moves the sounds on with the simulated clock.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// Starts feeding from `mixer`, which must outlive the device (or its Close). On failure
  /// returns false and says why in `error`.
  virtual bool Open(Mixer& mixer, std::string& error) = 0;
  /// Stops the output; no mixer call is made after it returns. Safe to call twice.
  virtual void Close() = 0;
  /// Main thread, once per frame, with the frame's time in seconds.
  virtual void Update(double seconds) = 0;
  /// True when a sound card is behind it.
  virtual bool IsRealtime() const = 0;
  virtual std::string_view Name() const = 0;
};

}  // namespace engine::audio
