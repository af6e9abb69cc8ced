/*
 * Copies what the X server holds for an SDL window into plain RGB bytes, so a test can compare the
 * shown window with the frame that was drawn. SDL gives the X display and window, Xlib fetches the
 * image, and each pixel is split by the image's colour masks. On failure the result is empty and
 * `why` says what went wrong.
 */
#include "window_pixels.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vhtest {

std::vector<uint8_t> ReadWindowPixels(SDL_Window* window, int width, int height, std::string& why) {
  SDL_SysWMinfo wm;
  // SDL checks this version to know the struct's layout, so it must be filled in before the call.
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) {
    why = "the window is not on X";
    return {};
  }
  Display* display = wm.info.x11.display;
  // Waits until the server has worked through the requests sent so far, so the image does not miss
  // drawing still under way on this connection.
  XSync(display, False);
  XImage* image = XGetImage(display, wm.info.x11.window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) {
    why = "XGetImage failed";
    return {};
  }
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      // Shifts the channel down until its mask starts at bit 0: with mask 0xff0000, pixel 0x336699
      // gives 0x33. A mask of zero ends the loop at once and gives 0.
      const auto channel = [p](unsigned long mask) {
        unsigned long v = p & mask;
        while (mask && !(mask & 1)) {
          mask >>= 1;
          v >>= 1;
        }
        return static_cast<uint8_t>(v);
      };
      rgb.push_back(channel(image->red_mask));
      rgb.push_back(channel(image->green_mask));
      rgb.push_back(channel(image->blue_mask));
    }
  XDestroyImage(image);
  return rgb;
}

}  // namespace vhtest
