#pragma once
// The audio system as one of the engine's systems: owns the mixer and the device, hands every
// AudioSource's fields to the mixer at the end of each frame and moves headless sounds on with
// the frame's unscaled time (sound runs in real time; the game pauses it with AudioListener).

#include <memory>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"

namespace engine {
class AudioSource;
}

namespace engine::audio {

class ClipDecoder;

class AudioEngineSystem final : public System {
 public:
  /// Adds the audio system to `engine`: the SDL device unless the engine runs headless, with
  /// the fallback warning going to the engine's log.
  static AudioEngineSystem* Install(Engine& engine, MixerConfig config = {});
  /// The current engine's audio system, or nullptr when it has none.
  static AudioEngineSystem* Current();

  AudioEngineSystem(bool headless, const AudioSystem::LogFn& log, MixerConfig config = {});
  ~AudioEngineSystem() override;

  Mixer& mixer() { return audio_->mixer(); }
  AudioSystem& audio() { return *audio_; }
  /// Decodes loaded Ogg clips in the background; null headless, where they decode at load.
  ClipDecoder* decoder() { return decoder_.get(); }

  void EndFrame(double unscaledDt) override;
  void Shutdown() override;

  void Track(AudioSource* source);
  void Untrack(AudioSource* source);

 private:
  std::unique_ptr<AudioSystem> audio_;
  std::vector<AudioSource*> sources_;
  std::unique_ptr<ClipDecoder> decoder_;
};

/// Registers AudioSource and AudioListener in the engine's type registry.
void RegisterAudioTypes();

}  // namespace engine::audio
