/*
 * Counts content by listing a folder once and walking up from 0 through the numbers found. The
 * level and vehicle counts differ only in the folder they name, and the overloads without an
 * argument take the running engine's resources.
 */
#include "core/content_count.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "core/constants.h"
#include "platform/engine/resources.h"

namespace game {

namespace fs = std::filesystem;

int CountNumberedResources(const std::string& resourcesDir, const std::string& folder) {
  std::set<long> present;
  std::error_code ec;
  // The error code keeps a missing folder from throwing: the loop is skipped and the count is 0.
  for (fs::directory_iterator it(fs::path(resourcesDir) / folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string stem = it->path().stem().string();
    // At most nine digits keep stol within a 32-bit long; "0" passes, "07" does not.
    if (stem.empty() || stem.size() > 9 || (stem.size() > 1 && stem[0] == '0')) continue;
    if (stem.find_first_not_of("0123456789") != std::string::npos) continue;
    present.insert(std::stol(stem));
  }
  // Files 0, 1 and 3 give 2, because the walk stops at the gap.
  int n = 0;
  while (present.count(n)) ++n;
  return n;
}

int LevelCount(const std::string& resourcesDir) {
  return CountNumberedResources(
      resourcesDir, Constants::TemplateFolderPath + Constants::LevelsScriptablesFolderPath);
}

int VehicleCount(const std::string& resourcesDir) {
  return CountNumberedResources(resourcesDir,
                                Constants::TemplateFolderPath + Constants::PlayerFolderPath);
}

int LevelCount() {
  return LevelCount(engine::Resources::Current().resourcesDir());
}

int VehicleCount() {
  return VehicleCount(engine::Resources::Current().resourcesDir());
}

}  // namespace game
