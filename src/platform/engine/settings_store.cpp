/*
 * Keeps integer settings in a map and mirrors them to a JSON file. Construction makes the folder,
 * brings over a file from the old place, clears leftover temporary files and only then loads, so a
 * file moved at this start is also read at this start. Lookups are answered from the map alone,
 * while a change to the map rewrites the whole file.
 */
#include "platform/engine/settings_store.h"

#include "platform/engine/file_read.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/engine/log.h"

namespace engine {

// Passing one folder as both arguments turns the move off, because the other constructor compares
// them.
SettingsStore::SettingsStore(std::string dataDir, Log* log)
    : SettingsStore(dataDir, dataDir, log) {}

SettingsStore::SettingsStore(std::string configDir, std::string oldDir, Log* log)
    : path_(configDir + "/settings.json"), log_(log) {
  std::error_code ec;
  std::filesystem::create_directories(configDir, ec);
  if (oldDir != configDir) MoveFromOldPlace(oldDir + "/settings.json");
  if (const int removed = RemoveStaleTemporaryFiles(path_); removed && log_)
    log_->Write(LogLevel::Warning, "settings: removed " + std::to_string(removed) +
                                       " temporary file(s) left beside " + path_ +
                                       " by an earlier save");
  std::string text;
  if (FileReadResult read = ReadRegularFile(path_, text); !read) {
    // A missing file is the normal first start, so it is not logged.
    if (read.failure != ReadFailure::kMissing && log_)
      log_->Write(LogLevel::Error, "settings: " + read.error + "; starting with no settings");
    return;
  }
  try {
    // An empty file fails to parse and `[1]` is not an object; both end in the catch below. A
    // value such as 1.5 is skipped without an error.
    auto j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("not an object of keys");
    for (auto& [k, v] : j.items())
      if (v.is_number_integer()) values_[k] = v.get<int>();
  } catch (const std::exception& ex) {
    // Kept for the player to look at or mend: the next save would otherwise write over it.
    const std::string aside = path_ + ".unreadable";
    std::filesystem::rename(path_, aside, ec);
    if (log_)
      log_->Write(
          LogLevel::Error,
          PrintableLine("settings: " + path_ + " is unreadable (" + ex.what() + ")") + "; " +
              (ec ? "could not move it aside (" + ec.message() + ")" : "moved aside to " + aside) +
              ", starting with no settings");
  }
}

void SettingsStore::MoveFromOldPlace(const std::string& oldPath) {
  std::error_code ec;
  // A file already at the new place wins, so old settings do not replace newer ones.
  if (std::filesystem::exists(path_, ec) || !std::filesystem::is_regular_file(oldPath, ec)) return;
  std::string text;
  if (FileReadResult read = ReadRegularFile(oldPath, text); !read) return;
  // Written whole at the new place before the old file goes, so a failure loses nothing.
  std::string err = WriteFileAtomically(path_, text);
  if (err.empty()) std::filesystem::remove(oldPath, ec);
  if (log_)
    log_->Write(err.empty() ? LogLevel::Info : LogLevel::Warning,
                err.empty() ? "settings: moved " + oldPath + " to " + path_
                            : "settings: could not move " + oldPath + " to " + path_ + ": " + err);
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  // The map is updated first and keeps the value even when the write fails; the failure shows only
  // in the log.
  values_[key] = value;
  Save();
}

void SettingsStore::DeleteKey(const std::string& key) {
  // erase returns 0 for an unknown key, and then the file is not rewritten.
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
