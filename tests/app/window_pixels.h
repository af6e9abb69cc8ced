#pragma once
// What a window shows, read back from the X server (kept apart: X's headers define names such
// as None that clash with the engine's).
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vhtest {

/// The window's top-left `width` x `height` pixels as RGB bytes, top row first. Empty and
/// `why` when the window is not on X or cannot be read.
std::vector<uint8_t> ReadWindowPixels(SDL_Window* window, int width, int height, std::string& why);

}  // namespace vhtest
