/*
 * Turns clock readings and calendar fields into 100-ns ticks, and ticks back into fields and text.
 * Both directions go through a day count relative to 1970, shifted to the year 1 origin of the
 * ticks. The Add methods share one millisecond routine that rounds and limits the result, and both
 * text forms start from ToCalendar. Now uses a replacement clock whenever one is set.
 */
#include "progress/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace game {
namespace {

// Ticks from 1 January of year 1 to 1 January 1970.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

DateTime (*g_nowSource)() = nullptr;

// Days from 1 January 1970 to the given civil date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the previous year, so a leap day falls at the year's
  // end and month offsets need no leap test. For 1 January 1970 the year becomes 1969, era 4, day
  // 306 of that year, and the result is 0.
  y -= m <= 2;
  // Division truncates towards zero; subtracting 399 first makes negative years round down to the
  // right era.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // For March and later the -3 wraps as unsigned and the sum wraps back, so March gives 0 and
  // February 11.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days accumulated so far, so that dividing by 365 cannot run into the next
  // year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

DateTime SystemNow() {
  using namespace std::chrono;
  const auto since = system_clock::now().time_since_epoch();
  const int64_t ticks100ns =
      duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
  const std::time_t seconds = static_cast<std::time_t>(ticks100ns / DateTime::kTicksPerSecond);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The offset is in seconds east of UTC, so adding it yields local time while the fraction of a
  // second is kept. Two hours east adds 72,000,000,000 ticks.
  return DateTime(kUnixEpochTicks + ticks100ns + local.tm_gmtoff * DateTime::kTicksPerSecond,
                  DateTimeKind::Local);
}

}  // namespace

bool DateTime::FromBinaryRaw(uint64_t raw, DateTime& out) {
  // The 62 tick bits can hold values beyond kMaxTicks, so the range has to be tested before the
  // raw form is accepted.
  if (static_cast<int64_t>(raw & kTicksMask) > kMaxTicks) return false;
  out.bits_ = raw;
  return true;
}

DateTime DateTime::Now() {
  return g_nowSource != nullptr ? g_nowSource() : SystemNow();
}

void DateTime::SetNowSourceForTesting(DateTime (*source)()) {
  g_nowSource = source;
}

DateTime DateTime::FromCalendar(int year, int month, int day, int hour, int minute, int second,
                                DateTimeKind kind) {
  // The added constant is 719162, the days from year 1 to 1970. Fields are not checked: 31 April
  // comes out as 1 May.
  const int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
      kUnixEpochTicks / kTicksPerDay;
  return DateTime(
      days * kTicksPerDay + (int64_t{hour} * 3600 + minute * 60 + second) * kTicksPerSecond, kind);
}

DateTime DateTime::AddMilliseconds(double value, double scale) const {
  // Whole milliseconds, rounded half away from zero, so that AddHours(0.5) and friends land on the
  // same tick as the game's earlier builds wrote.
  const double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
  constexpr double kMaxMillis = static_cast<double>(kMaxTicks / 10'000);
  double clamped = std::trunc(millis);
  if (!(clamped <= kMaxMillis)) clamped = kMaxMillis;  // also catches NaN
  if (clamped < -kMaxMillis) clamped = -kMaxMillis;
  // Limiting the double first keeps this cast defined, and the sum of two values within kMaxTicks
  // fits in 64 bits.
  int64_t ticks = Ticks() + static_cast<int64_t>(clamped) * 10'000;
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  DateTime result;
  // Copies the two kind bits as stored, so a raw kind of 3 survives the addition.
  result.bits_ = static_cast<uint64_t>(ticks) | (bits_ & ~kTicksMask);
  return result;
}

DateTime DateTime::AddHours(double hours) const {
  return AddMilliseconds(hours, 3'600'000.0);
}
DateTime DateTime::AddDays(double days) const {
  return AddMilliseconds(days, 86'400'000.0);
}
DateTime DateTime::AddSeconds(double seconds) const {
  return AddMilliseconds(seconds, 1000.0);
}

DateTime::Calendar DateTime::ToCalendar() const {
  const int64_t ticks = Ticks();
  Calendar c{};
  CivilFromDays(ticks / kTicksPerDay - kUnixEpochTicks / kTicksPerDay, c.year, c.month, c.day);
  const int64_t secondOfDay = (ticks % kTicksPerDay) / kTicksPerSecond;
  c.hour = static_cast<int>(secondOfDay / 3600);
  c.minute = static_cast<int>(secondOfDay / 60 % 60);
  c.second = static_cast<int>(secondOfDay % 60);
  return c;
}

std::string DateTime::ToString() const {
  const Calendar c = ToCalendar();
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour,
                c.minute, c.second);
  return text;
}

// Fixed-width fields from year down to second make names sort in time order.
std::string DateTime::ToFileNameText() const {
  const Calendar c = ToCalendar();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return text;
}

}  // namespace game
