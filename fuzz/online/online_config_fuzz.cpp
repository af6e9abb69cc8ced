// A downloaded configuration against arbitrary bytes: the text reads into a configuration or is
// refused with a reason, and a refused text leaves the configuration it was read into alone.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "progress/online_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    game::RegisterOnlineConfigTypes();
    return true;
  }();
  (void)registered;
  const std::string text(reinterpret_cast<const char*>(data), size);
  game::ServerPrefs prefs;
  prefs.gameData.push_back(std::make_shared<game::GameData>());
  prefs.gameData[0]->appBundle = "kept";
  const std::string error = game::ParseServerPrefs(text, prefs);
  if (!error.empty() && (prefs.gameData.size() != 1 || prefs.gameData[0]->appBundle != "kept"))
    std::abort();
  if (error.empty())
    for (const auto& entry : prefs.gameData)
      if (!entry) std::abort();  // a read entry is never empty
  return 0;
}
