#include "platform/engine/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/log.h"

namespace engine {

namespace fs = std::filesystem;

std::string WriteFileAtomically(const std::string& path, const std::string& data) {
  fs::path target(path);
  fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string tmp = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0)
    return "cannot create a temporary file in " + dir.string() + ": " + std::strerror(errno);
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string err = std::string("write failed: ") + std::strerror(errno);
      close(fd);
      unlink(name.data());
      return err;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) {
    std::string err = std::string("fsync failed: ") + std::strerror(errno);
    close(fd);
    unlink(name.data());
    return err;
  }
  close(fd);
  if (rename(name.data(), path.c_str()) != 0) {
    std::string err = std::string("rename failed: ") + std::strerror(errno);
    unlink(name.data());
    return err;
  }
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return "";
}

SettingsStore::SettingsStore(std::string dataDir, Log* log)
    : path_(dataDir + "/settings.json"), log_(log) {
  std::ifstream in(path_);
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    auto j = nlohmann::json::parse(ss.str());
    for (auto& [k, v] : j.items())
      if (v.is_number_integer()) values_[k] = v.get<int>();
  } catch (const std::exception& ex) {
    if (log_)
      log_->Write(LogLevel::Error, "settings: " + path_ + " is unreadable (" + ex.what() +
                                       "); starting with no settings");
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
