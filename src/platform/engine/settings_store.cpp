#include "platform/engine/settings_store.h"

#include "platform/engine/file_read.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/log.h"

namespace engine {

SettingsStore::SettingsStore(std::string dataDir, Log* log)
    : path_(dataDir + "/settings.json"), log_(log) {
  if (const int removed = RemoveStaleTemporaryFiles(path_); removed && log_)
    log_->Write(LogLevel::Warning, "settings: removed " + std::to_string(removed) +
                                       " temporary file(s) left beside " + path_ +
                                       " by an earlier save");
  std::string text;
  if (FileReadResult read = ReadRegularFile(path_, text); !read) {
    if (read.failure != ReadFailure::kMissing && log_)
      log_->Write(LogLevel::Error, "settings: " + read.error + "; starting with no settings");
    return;
  }
  try {
    auto j = nlohmann::json::parse(text);
    for (auto& [k, v] : j.items())
      if (v.is_number_integer()) values_[k] = v.get<int>();
  } catch (const std::exception& ex) {
    if (log_)
      log_->Write(LogLevel::Error,
                  PrintableLine("settings: " + path_ + " is unreadable (" + ex.what() + ")") +
                      "; starting with no settings");
  }
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Save();
}

void SettingsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Save();
}

bool SettingsStore::Save() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string err = WriteFileAtomically(path_, j.dump(2) + "\n");
  if (!err.empty() && log_)
    log_->Write(LogLevel::Error, "settings: cannot save " + path_ + ": " + err);
  return err.empty();
}

}  // namespace engine
