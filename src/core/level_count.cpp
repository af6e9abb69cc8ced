/*
 * Probes numbered files from 0 upward until one is absent.
 */
#include "core/level_count.h"

#include <filesystem>
#include <system_error>

#include "core/constants.h"

namespace game {

int CountLevels(const std::string& resourcesDir) {
  const std::filesystem::path folder = std::filesystem::path(resourcesDir) /
                                       Constants::TemplateFolderPath /
                                       Constants::LevelsScriptablesFolderPath;
  int count = 0;
  // Passing ec makes a failed lookup end the count instead of throwing; files 0, 1 and 3 give 2.
  std::error_code ec;
  while (std::filesystem::is_regular_file(folder / (std::to_string(count) + ".json"), ec)) ++count;
  return count;
}

}  // namespace game
