#pragma once
// Whether the mouse pointer is drawn over the game. Game code sets it; the window applies it each
// frame (headless runs keep the value for tests and dumps).

namespace engine {

struct Cursor {
  static inline bool visible = true;
};

}  // namespace engine
