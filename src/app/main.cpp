// vornhallow: the game. Options in app_options.cpp, the run loop in app_main.cpp.
#include <iostream>

#include "app/app_main.h"
#include "app/window_app.h"
#include "platform/render/gl_driver_preload.h"

int main(int argc, char** argv) {
  game::AppOptions options;
  int exit = game::ParseAppOptions(argc, argv, options, std::cout, std::cerr);
  if (exit >= 0) return exit;
  // The window's GL libraries load while the game sets itself up.
  if (!options.headless) engine::render::StartGlDriverPreload();
  game::SetWindowLoop(game::RunWindowLoop);
  return game::RunApp(options);
}
