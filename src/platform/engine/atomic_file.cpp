/*
 * Replaces a file's content by writing a temporary sibling and renaming it into place. The order
 * carries the guarantee: create exclusively, write all bytes, flush, close, rename, then flush the
 * folder. The calls in that sequence go through FileOps, and Failed turns errno into the error
 * text, so it must run before any cleanup call. Folder and the temporary name pattern are shared
 * with RemoveStaleTemporaryFiles, which must recognise the names CreateTemp makes.
 */
#include "platform/engine/atomic_file.h"

#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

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
  // A bare name lies in the current folder, and "/a" lies in "/", where cutting at the slash would
  // leave an empty path.
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool Failed(std::string& error, const std::string& step, const std::string& path) {
  error = step + " " + path + ": " + std::strerror(errno);
  return false;
}

// "<name>.tmp-" and six characters, as mkstemp(3) makes them.
constexpr const char kTempInfix[] = ".tmp-";
constexpr size_t kTempSuffixLength = 6;

std::string TempSuffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 rng{std::random_device{}() ^
                                   (static_cast<uint64_t>(::getpid()) << 32)};
  std::string out(kTempSuffixLength, 'X');
  // The minus 1 leaves out the literal's terminating null, so a suffix draws from 62 characters.
  for (char& c : out) c = kChars[rng() % (sizeof kChars - 1)];
  return out;
}

// Opens a new temporary file beside `path` under a name nobody else has. O_EXCL with O_CREAT
// never opens an existing file or follows a symlink, so a planted "file.tmp" link cannot turn
// the save into a write somewhere else.
int CreateTemp(const std::string& path, std::string& temp, FileOps& ops) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + kTempInfix + TempSuffix();
    const int fd =
        ops.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a name collision is worth another try; other errors, such as a missing folder, return
    // at once with errno still set for the caller's message.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> data, std::string& error,
                         FileOps& ops) {
  std::string temp;
  const int fd = CreateTemp(path, temp, ops);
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
      // A write that returns zero sets no errno and could keep this loop going forever, so it is
      // reported as a full disk.
      errno = ENOSPC;
      return abandon("cannot write");
    }
    done += static_cast<size_t>(n);
  }
  // Flushing before the rename matters: otherwise a crash could leave the final name on a file
  // whose data never reached the disk.
  if (ops.Fsync(fd) != 0) return abandon("cannot flush");
  // The abandon helper is not used from here on because it would close the descriptor a second
  // time, and that number may by then belong to another thread's file.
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

int RemoveStaleTemporaryFiles(const std::string& path) {
  const std::string folder = Folder(path);
  const size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string oldStyle = base + ".tmp";
  const std::string prefix = base + kTempInfix;
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length test keeps longer and shorter names out: for "a.json" the prefix has 11
    // characters, so only a 17-character name can match.
    const bool ours = name == oldStyle || (name.size() == prefix.size() + kTempSuffixLength &&
                                           name.compare(0, prefix.size(), prefix) == 0);
    // unlink(2) removes a symlink itself, never what it points at.
    if (ours && ::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

std::string WriteFileAtomically(const std::string& path, const std::string& text) {
  // Settings may be written before anything else has made the data folder.
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A failure here is not reported on its own; the write below then fails to create its temporary
  // file and gives the reason.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string error;
  auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return WriteFileAtomically(path, bytes, error) ? std::string() : error;
}

}  // namespace engine
