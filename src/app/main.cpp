// vornhallow: the game. Options in app_options.cpp, the run loop in app_main.cpp.
#include <iostream>

#include "app/app_main.h"
#include "app/window_app.h"

int main(int argc, char** argv) {
  game::AppOptions options;
  int exit = game::ParseAppOptions(argc, argv, options, std::cout, std::cerr);
  if (exit >= 0) return exit;
  game::SetWindowLoop(game::RunWindowLoop);
  return game::RunApp(options);
}
