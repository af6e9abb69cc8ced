/*
 * Loads a whole regular file into a caller's buffer under a byte limit, turning each refusal into
 * a reason and a message that starts with the path. Both public overloads go through one template,
 * which opens the file, checks its kind and size on the open descriptor, then reads to the end.
 * The limit is tested twice, because the size reported before reading may be out of date by the
 * time the bytes arrive.
 */
#include "platform/engine/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

namespace {

FileReadResult Refuse(ReadFailure failure, const std::string& path, const std::string& why) {
  return {failure, path + ": " + why};
}

template <class Buffer>
FileReadResult ReadInto(const std::string& path, Buffer& out, std::size_t maxBytes) {
  out.clear();
  // O_NONBLOCK: opening a FIFO for reading must not wait for a writer that never comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, because errno is needed twice here and building the message could overwrite
    // it.
    const int err = errno;
    return Refuse(err == ENOENT ? ReadFailure::kMissing : ReadFailure::kSystem, path,
                  std::string("cannot open the file: ") + std::strerror(err));
  }
  // Closes the descriptor on every return below, including the refusals in the middle of reading.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return Refuse(ReadFailure::kSystem, path, std::string("cannot stat: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) {
    const char* what = S_ISDIR(st.st_mode)    ? "a folder"
                       : S_ISFIFO(st.st_mode) ? "a FIFO"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "a device";
    return Refuse(ReadFailure::kNotRegular, path,
                  std::string("is ") + what + ", not a regular file; it was not read");
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  // A file of exactly maxBytes passes. The check comes before the resize, so an oversized file
  // costs no memory.
  if (size > maxBytes)
    return Refuse(ReadFailure::kTooLarge, path,
                  "is " + std::to_string(size) + " bytes, more than the " +
                      std::to_string(maxBytes) + " bytes a file may have here; it was not read");
  out.resize(size);
  std::size_t done = 0;
  auto readSome = [&](void* into, std::size_t want) -> ssize_t {
    // A signal can interrupt a read before any data arrives; that is retried and not reported as a
    // failure.
    for (;;) {
      const ssize_t n = ::read(fd, into, want);
      if (n >= 0 || errno != EINTR) return n;
    }
  };
  while (done < out.size()) {
    const ssize_t n = readSome(out.data() + done, out.size() - done);
    if (n < 0)
      return Refuse(ReadFailure::kSystem, path,
                    std::string("cannot read: ") + std::strerror(errno));
    if (n == 0) break;  // it shrank while we read
    done += static_cast<std::size_t>(n);
  }
  // Drops the zero bytes that resize added beyond what was really read.
  out.resize(done);
  // It may also have grown since fstat: what follows still counts against the limit.
  char more[4096];
  for (;;) {
    const ssize_t n = readSome(more, sizeof more);
    if (n < 0)
      return Refuse(ReadFailure::kSystem, path,
                    std::string("cannot read: ") + std::strerror(errno));
    if (n == 0) break;
    // With a limit of 10, a file that had 8 bytes at fstat and then yields 3 more is refused,
    // since 8 + 3 > 10.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes)
      return Refuse(ReadFailure::kTooLarge, path,
                    "grew past the " + std::to_string(maxBytes) +
                        " bytes a file may have here while it was read; it was not read");
    out.insert(out.end(), more, more + n);
  }
  return {};
}

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, std::vector<std::uint8_t>& out,
                               std::size_t maxBytes) {
  FileReadResult r = ReadInto(path, out, maxBytes);
  // A read that fails midway leaves partial data in the buffer, so it is emptied here.
  if (!r) out.clear();
  return r;
}

FileReadResult ReadRegularFile(const std::string& path, std::string& out, std::size_t maxBytes) {
  FileReadResult r = ReadInto(path, out, maxBytes);
  if (!r) out.clear();
  return r;
}

}  // namespace engine
