#include "platform/engine/atomic_file.h"

#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

int FileOps::Open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}
ssize_t FileOps::Write(int fd, const void* data, size_t size) {
  return ::write(fd, data, size);
}
int FileOps::Fsync(int fd) {
  return ::fsync(fd);
}
int FileOps::Close(int fd) {
  return ::close(fd);
}
int FileOps::Rename(const char* from, const char* to) {
  return ::rename(from, to);
}
int FileOps::Unlink(const char* path) {
  return ::unlink(path);
}

FileOps& FileOps::System() {
  static FileOps ops;
  return ops;
}

namespace {

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool Failed(std::string& error, const std::string& step, const std::string& path) {
  error = step + " " + path + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> data, std::string& error,
                         FileOps& ops) {
  const std::string temp = path + ".tmp";
  // A leftover from a save that was cut short is simply truncated and reused.
  const int fd = ops.Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Failed(error, "cannot create", temp);

  auto abandon = [&](const char* step) {
    Failed(error, step, temp);
    const int saved = errno;
    ops.Close(fd);
    ops.Unlink(temp.c_str());
    errno = saved;
    return false;
  };
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ops.Write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write");
    }
    if (n == 0) {
      errno = ENOSPC;
      return abandon("cannot write");
    }
    done += static_cast<size_t>(n);
  }
  if (ops.Fsync(fd) != 0) return abandon("cannot flush");
  if (ops.Close(fd) != 0) {
    Failed(error, "cannot close", temp);
    ops.Unlink(temp.c_str());
    return false;
  }
  if (ops.Rename(temp.c_str(), path.c_str()) != 0) {
    Failed(error, "cannot rename over", path);
    ops.Unlink(temp.c_str());
    return false;
  }
  // The rename is durable only once the folder's entry is on the disk.
  const std::string folder = Folder(path);
  const int dir = ops.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dir < 0) return Failed(error, "cannot open folder", folder);
  if (ops.Fsync(dir) != 0) {
    Failed(error, "cannot flush folder", folder);
    ops.Close(dir);
    return false;
  }
  ops.Close(dir);
  return true;
}

std::string WriteFileAtomically(const std::string& path, const std::string& text) {
  // Settings may be written before anything else has made the data folder.
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string error;
  auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return WriteFileAtomically(path, bytes, error) ? std::string() : error;
}

}  // namespace engine
