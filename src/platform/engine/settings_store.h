#pragma once
// Integer settings by key, persisted in the data folder and written atomically on each change.
#include <map>
#include <string>

#include "platform/engine/atomic_file.h"

namespace engine {

class Log;

class SettingsStore {
 public:
  /// Reads `<dataDir>/settings.json` when it exists; a corrupt file is kept aside and ignored.
  SettingsStore(std::string dataDir, Log* log);
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key);
  /// Writes the file now (also done by every change).
  bool Save();

 private:
  std::string path_;
  Log* log_;
  std::map<std::string, int> values_;
};

/// Static helpers over the current engine's store.
struct PlayerPrefs {
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
};

}  // namespace engine
