/*
 * Converts a recorded run to a compact binary track and back, and stores it in a file. The layout
 * is a magic, a fixed header, the game version text, the two counts, the steps, the events and a
 * closing CRC-32, with all numbers little-endian. EncodeTrack and DecodeTrack must walk these
 * fields in the same order, because nothing in the data names them. Decoding checks lengths,
 * limits and checksum before it builds the steps, and touches the caller's track only on full
 * success.
 */
#include "replay/input_track.h"

#include <array>
#include <cmath>
#include <cstring>

#include "platform/engine/atomic_file.h"
#include "platform/engine/file_read.h"

namespace game {

namespace {

constexpr char kMagic[8] = {'V', 'H', 'T', 'R', 'A', 'C', 'K', '\x1a'};
// A step is nine floats, 36 bytes, and an event is a step number, an action byte and a float, 9
// bytes. DecodeTrack derives the expected file length from these, so they must change together
// with the fields written.
constexpr std::size_t kStepBytes = 9 * 4;
constexpr std::size_t kEventBytes = 4 + 1 + 4;
constexpr std::size_t kMaxVersionBytes = 64;

// The common reflected CRC-32, with the register inverted at the start and end, as zlib computes
// it. The table holds the effect of each byte value, so the loop handles a byte at a time rather
// than a bit.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

class Writer {
 public:
  void Bytes(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
  template <typename T>
  void Le(T v) {
    using U = std::conditional_t<
        sizeof(T) == 8, std::uint64_t,
        std::conditional_t<sizeof(T) == 4, std::uint32_t,
                           std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;
    // Copying the bits into an unsigned integer of the same size keeps a float exact; a cast would
    // convert its value instead.
    U u;
    std::memcpy(&u, &v, sizeof u);
    // Shifting makes the byte order independent of the machine: the 16-bit value 0x1234 is always
    // written as 34 12.
    for (std::size_t i = 0; i < sizeof u; ++i) out_.push_back(static_cast<char>(u >> (8 * i)));
  }
  std::string& out() { return out_; }

 private:
  std::string out_;
};

// Reads forward through a view it does not own. Le and Take do not check the remaining length
// themselves, so callers must ask Has first.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  // Subtracting instead of adding n to pos_ avoids overflow for a huge n. It relies on pos_ never
  // passing the end, which holds as long as each read is checked.
  bool Has(std::size_t n) const { return in_.size() - pos_ >= n; }
  template <typename T>
  T Le() {
    using U = std::conditional_t<
        sizeof(T) == 8, std::uint64_t,
        std::conditional_t<sizeof(T) == 4, std::uint32_t,
                           std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;
    U u = 0;
    for (std::size_t i = 0; i < sizeof u; ++i)
      u |= static_cast<U>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
    pos_ += sizeof u;
    T v;
    std::memcpy(&v, &u, sizeof v);
    return v;
  }
  std::string_view Take(std::size_t n) {
    std::string_view s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  std::size_t pos() const { return pos_; }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
};

bool AllFinite(const TrackStep& s) {
  for (float v : {s.accel, s.brake, s.handBrake, s.turn, s.throttle, s.brakeControl, s.steering,
                  s.handbrakeControl, s.drag})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

std::string EncodeTrack(const InputTrack& t) {
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.Le<std::uint16_t>(kTrackFormatVersion);
  w.Le<std::uint16_t>(0);  // flags, none yet
  w.Le<std::int32_t>(t.level);
  w.Le<std::int32_t>(t.mode);
  w.Le<std::int32_t>(t.vehicle);
  w.Le<std::uint64_t>(t.seed);
  // Longer version texts are cut to 64 bytes, which fits the one-byte length and the limit
  // DecodeTrack enforces.
  const std::string_view version =
      std::string_view(t.gameVersion).substr(0, std::min(t.gameVersion.size(), kMaxVersionBytes));
  w.Le<std::uint8_t>(static_cast<std::uint8_t>(version.size()));
  w.Bytes(version.data(), version.size());
  w.Le<std::uint32_t>(static_cast<std::uint32_t>(t.steps.size()));
  w.Le<std::uint32_t>(static_cast<std::uint32_t>(t.events.size()));
  // Makes room for the rest in one go: 100 steps and 2 events need 3600 + 18 + 4 = 3622 more
  // bytes.
  w.out().reserve(w.out().size() + t.steps.size() * kStepBytes + t.events.size() * kEventBytes + 4);
  for (const TrackStep& s : t.steps) {
    for (float v : {s.accel, s.brake, s.handBrake, s.turn, s.throttle, s.brakeControl, s.steering,
                    s.handbrakeControl, s.drag})
      w.Le<float>(v);
  }
  for (const TrackEvent& e : t.events) {
    w.Le<std::uint32_t>(e.step);
    w.Le<std::uint8_t>(static_cast<std::uint8_t>(e.action));
    w.Le<float>(e.value);
  }
  // The checksum is computed before its own bytes are appended, so it covers everything ahead of
  // it, magic included.
  w.Le<std::uint32_t>(Crc32(w.out()));
  // out() returns a reference to a member, so without the move the whole buffer would be copied.
  return std::move(w.out());
}

bool DecodeTrack(std::string_view bytes, InputTrack& out, std::string& error) {
  Reader r(bytes);
  if (!r.Has(sizeof kMagic) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not an input track";
    return false;
  }
  r.Take(sizeof kMagic);
  // These are the fields up to and including the version length, 25 bytes in all, so one check
  // covers every read down to that length.
  constexpr std::size_t kFixedHeader = 2 + 2 + 4 * 3 + 8 + 1;
  if (!r.Has(kFixedHeader)) {
    error = "input track cut short in its header";
    return false;
  }
  const auto version = r.Le<std::uint16_t>();
  if (version != kTrackFormatVersion) {
    error = "input track of format version " + std::to_string(version) + ", this build reads " +
            std::to_string(kTrackFormatVersion);
    return false;
  }
  // The flags are read only to step over them; their value is ignored.
  r.Le<std::uint16_t>();  // flags
  InputTrack t;
  t.level = r.Le<std::int32_t>();
  t.mode = r.Le<std::int32_t>();
  t.vehicle = r.Le<std::int32_t>();
  t.seed = r.Le<std::uint64_t>();
  const auto versionBytes = r.Le<std::uint8_t>();
  // The extra 8 bytes are the two counts that follow the version text.
  if (versionBytes > kMaxVersionBytes || !r.Has(versionBytes + 8u)) {
    error = "input track cut short in its header";
    return false;
  }
  t.gameVersion = std::string(r.Take(versionBytes));
  const auto steps = r.Le<std::uint32_t>();
  const auto events = r.Le<std::uint32_t>();
  // The counts are limited before any use, so a damaged count cannot cause a huge allocation.
  if (steps > kMaxTrackSteps || events > kMaxTrackEvents) {
    error = "input track claims " + std::to_string(steps) + " steps and " + std::to_string(events) +
            " actions, more than a run can have";
    return false;
  }
  const std::size_t body = std::size_t{steps} * kStepBytes + std::size_t{events} * kEventBytes;
  if (!r.Has(body + 4)) {
    error = "input track cut short: " + std::to_string(steps) + " steps announced";
    return false;
  }
  // The check above ensures enough bytes and this one exactly enough, which also places the
  // checksum in the last four bytes.
  if (bytes.size() != r.pos() + body + 4) {
    error = "input track has bytes past its end";
    return false;
  }
  const std::uint32_t expected = Crc32(bytes.substr(0, bytes.size() - 4));
  // A separate reader takes the checksum from the end, leaving r at the first step.
  Reader tail(bytes.substr(bytes.size() - 4));
  if (tail.Le<std::uint32_t>() != expected) {
    error = "input track damaged (checksum mismatch)";
    return false;
  }
  t.steps.resize(steps);
  for (TrackStep& s : t.steps) {
    for (float* v : {&s.accel, &s.brake, &s.handBrake, &s.turn, &s.throttle, &s.brakeControl,
                     &s.steering, &s.handbrakeControl, &s.drag})
      *v = r.Le<float>();
    if (!AllFinite(s)) {
      error = "input track damaged (a value that is not a number)";
      return false;
    }
  }
  t.events.resize(events);
  std::uint32_t lastStep = 0;
  for (TrackEvent& e : t.events) {
    e.step = r.Le<std::uint32_t>();
    const auto action = r.Le<std::uint8_t>();
    e.value = r.Le<float>();
    // Events must be in step order, though several may share a step, and one may sit just past the
    // last step. With 100 steps, 5, 5, 100 is accepted, while 5, 4 or 101 is refused. The action
    // is checked as a plain number before the cast to the enum.
    if (action < 1 || action > engine::kLastDrivingAction || e.step < lastStep || e.step > steps ||
        !std::isfinite(e.value)) {
      error = "input track damaged (an action out of place)";
      return false;
    }
    e.action = static_cast<DrivingAction>(action);
    lastStep = e.step;
  }
  out = std::move(t);
  return true;
}

std::string WriteTrackFile(const std::string& path, const InputTrack& track) {
  return engine::WriteFileAtomically(path, EncodeTrack(track));
}

bool ReadTrackFile(const std::string& path, InputTrack& out, std::string& error) {
  std::string bytes;
  constexpr std::size_t kMaxBytes = 64 + std::size_t{kMaxTrackSteps} * kStepBytes +
                                    std::size_t{kMaxTrackEvents} * kEventBytes + 4;
  engine::FileReadResult read = engine::ReadRegularFile(path, bytes, kMaxBytes);
  if (!read) {
    error = read.error;
    return false;
  }
  // Decoding knows nothing of the file, so the path is put in front of its message here.
  if (!DecodeTrack(bytes, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace game
