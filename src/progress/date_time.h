#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace game {

/// Kind of a date-time, as the top two bits of its stored form say.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

/// A calendar date and time: 100-ns ticks since 1 January of year 1, 00:00, plus its kind.
/// Equality and ordering look at the ticks only, whatever the kinds, so a local time and a UTC
/// time with the same ticks compare equal.
class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  /// 31 December 9999, 23:59:59.9999999: the last tick a date-time can hold.
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  /// The zero date: 1 January of year 1, 00:00, unspecified kind.
  constexpr DateTime() = default;
  /// `ticks` must lie in [0, kMaxTicks].
  constexpr DateTime(int64_t ticks, DateTimeKind kind)
      : bits_(static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << 62)) {}

  /// From the stored 64-bit form: bits 0-61 ticks, bits 62-63 kind. A kind of 3 (a local time in
  /// the repeated hour at the end of daylight-saving time) reads as local and is written back
  /// unchanged. Returns false, leaving `out` alone, when the ticks lie past kMaxTicks.
  static bool FromBinaryRaw(uint64_t raw, DateTime& out);
  /// The stored 64-bit form; the zero date gives 0.
  constexpr uint64_t ToBinaryRaw() const { return bits_; }

  /// The current local date and time at the clock's full resolution.
  static DateTime Now();
  /// Replaces the clock behind Now() (nullptr restores the system clock). For tests that need a
  /// fixed "now".
  static void SetNowSourceForTesting(DateTime (*source)());

  /// 1 to 9999, 1 to 12, 1 to 31, 0 to 23, 0 to 59, 0 to 59.
  static DateTime FromCalendar(int year, int month, int day, int hour, int minute, int second,
                               DateTimeKind kind);

  constexpr int64_t Ticks() const { return static_cast<int64_t>(bits_ & kTicksMask); }
  constexpr DateTimeKind Kind() const {
    return (bits_ >> 62) == 1   ? DateTimeKind::Utc
           : (bits_ >> 62) == 0 ? DateTimeKind::Unspecified
                                : DateTimeKind::Local;
  }

  /// Adds hours or days, rounded to the nearest millisecond as the original game's runtime does;
  /// the result is held within the zero date and kMaxTicks. The kind is kept.
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  DateTime AddSeconds(double seconds) const;

  struct Calendar {
    int year, month, day, hour, minute, second;
  };
  Calendar ToCalendar() const;

  /// The general date-and-time text form of the invariant culture: "12/23/2026 14:05:09".
  std::string ToString() const;
  /// The same date and time safe for a file name: "2026-12-23_14-05-09".
  std::string ToFileNameText() const;

  friend constexpr bool operator==(DateTime a, DateTime b) { return a.Ticks() == b.Ticks(); }
  friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) {
    return a.Ticks() <=> b.Ticks();
  }

 private:
  static constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
  DateTime AddMilliseconds(double value, double scale) const;
  uint64_t bits_ = 0;
};

}  // namespace game
