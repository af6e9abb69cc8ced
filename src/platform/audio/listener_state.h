#pragma once

namespace engine::audio {

/// The game-wide listener: one output volume over everything and one global pause that holds
/// every source where it is.
struct ListenerState {
  float volume = 1;    ///< 0..1
  bool pause = false;  ///< while set, sources hold their positions and stay silent
};

}  // namespace engine::audio
