#pragma once
// The scene's ear. Its two statics are the game-wide output volume and pause; they act on every
// sound of the game, whichever object plays it.

#include "platform/engine/component.h"

namespace engine {

class AudioListener : public Behaviour {
  VH_COMPONENT(AudioListener)
 public:
  /// Output volume of the whole game, 0..1.
  static float volume();
  static void set_volume(float volume);
  /// While set, every source holds where it is and is silent.
  static bool pause();
  static void set_pause(bool pause);
};

}  // namespace engine
