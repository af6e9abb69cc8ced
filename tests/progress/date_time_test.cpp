/*
 * Checks the DateTime value that the progress record stores: a 64-bit raw form with the kind in
 * the top two bits and the tick count below them. The tests cover that form, comparison, calendar
 * text, addition and the current time, mostly as tables of inputs and expected results. A tick is
 * 100 nanoseconds, so a millisecond is 10'000 ticks. The replaceable clock is shared by the whole
 * process, so a test that sets it has to put it back.
 */
#include <gtest/gtest.h>

#include "progress/date_time.h"

namespace game {
namespace {

TEST(DateTime, StoredFormKeepsTicksAndKindAndReadsKindThreeAsLocal) {
  struct Case {
    uint64_t raw;
    int64_t ticks;
    DateTimeKind kind;
  };
  // Below 2^62, as kMaxTicks is too, so or-ing in a kind leaves the tick bits alone. The shift
  // binds tighter than the |, so `t | 2ull << 62` is t with kind 2.
  const uint64_t t = 639'090'977'665'358'979;
  const Case cases[] = {
      {0, 0, DateTimeKind::Unspecified},
      {t, static_cast<int64_t>(t), DateTimeKind::Unspecified},
      {t | 1ull << 62, static_cast<int64_t>(t), DateTimeKind::Utc},
      {t | 2ull << 62, static_cast<int64_t>(t), DateTimeKind::Local},
      {t | 3ull << 62, static_cast<int64_t>(t), DateTimeKind::Local},
      {3'155'378'975'999'999'999ull | 1ull << 62, DateTime::kMaxTicks, DateTimeKind::Utc},
  };
  for (const Case& c : cases) {
    DateTime d;
    ASSERT_TRUE(DateTime::FromBinaryRaw(c.raw, d)) << c.raw;
    EXPECT_EQ(d.Ticks(), c.ticks);
    EXPECT_EQ(d.Kind(), c.kind);
    EXPECT_EQ(d.ToBinaryRaw(), c.raw) << "the stored form must come back unchanged";
  }
  // One tick past the maximum is refused, and the output argument keeps what it held.
  DateTime untouched(5, DateTimeKind::Utc);
  EXPECT_FALSE(DateTime::FromBinaryRaw(static_cast<uint64_t>(DateTime::kMaxTicks) + 1, untouched));
  EXPECT_EQ(untouched.Ticks(), 5);
}

// No conversion between zones takes place: 1000 ticks Local equals 1000 ticks Utc, although the
// two may name different instants.
TEST(DateTime, ComparesByTicksOnly) {
  const DateTime local(1000, DateTimeKind::Local), utc(1000, DateTimeKind::Utc),
      later(1001, DateTimeKind::Unspecified);
  EXPECT_EQ(local, utc);
  EXPECT_LT(utc, later);
  EXPECT_GE(later, local);
  EXPECT_EQ(DateTime(), DateTime(0, DateTimeKind::Local));
}

// Fractions of a second are cut off, not rounded: the last tick of year 9999 still prints
// 23:59:59. The file name form avoids slashes and colons.
TEST(DateTime, CalendarTextForms) {
  struct Case {
    DateTime d;
    const char* general;
    const char* fileName;
  };
  const Case cases[] = {
      {DateTime(), "01/01/0001 00:00:00", "0001-01-01_00-00-00"},
      {DateTime::FromCalendar(2026, 12, 23, 14, 5, 9, DateTimeKind::Local), "12/23/2026 14:05:09",
       "2026-12-23_14-05-09"},
      {DateTime::FromCalendar(2024, 2, 29, 23, 59, 58, DateTimeKind::Local), "02/29/2024 23:59:58",
       "2024-02-29_23-59-58"},
      {DateTime(DateTime::kMaxTicks, DateTimeKind::Utc), "12/31/9999 23:59:59",
       "9999-12-31_23-59-59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.d.ToString(), c.general);
    EXPECT_EQ(c.d.ToFileNameText(), c.fileName);
  }
  // The tick count Mono's DateTime gives for 14 March 2026 15:09:26.
  EXPECT_EQ(DateTime::FromCalendar(2026, 3, 14, 15, 9, 26, DateTimeKind::Local).Ticks(),
            639'090'977'660'000'000);
}

TEST(DateTime, AddingRoundsToTheMillisecondKeepsTheKindAndStaysInRange) {
  // One hour before the new year, so that adding a single hour carries into day, month and year.
  const DateTime base = DateTime::FromCalendar(2026, 12, 31, 23, 0, 0, DateTimeKind::Local);
  struct Case {
    DateTime result;
    int64_t expectedTicks;
  };
  const Case cases[] = {
      {base.AddHours(24), base.Ticks() + 24 * 36'000'000'000},
      {base.AddDays(1), base.Ticks() + DateTime::kTicksPerDay},
      {base.AddHours(-1.5), base.Ticks() - 54'000'000'000},
      {base.AddSeconds(0.0004), base.Ticks()},           // under half a millisecond: nothing
      {base.AddSeconds(0.0006), base.Ticks() + 10'000},  // rounds up to one millisecond
      {base.AddDays(-1e7), 0},
      {base.AddDays(1e7), DateTime::kMaxTicks},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.Ticks(), c.expectedTicks);
    EXPECT_EQ(c.result.Kind(), DateTimeKind::Local);
  }
  EXPECT_EQ(base.AddHours(1).ToString(), "01/01/2027 00:00:00");
}

TEST(DateTime, NowIsLocalAndFollowsTheTestClock) {
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  EXPECT_GT(DateTime::Now(), DateTime::FromCalendar(2020, 1, 1, 0, 0, 0, DateTimeKind::Local));
  DateTime::SetNowSourceForTesting(
      [] { return DateTime::FromCalendar(2030, 6, 1, 12, 0, 0, DateTimeKind::Local); });
  EXPECT_EQ(DateTime::Now().ToString(), "06/01/2030 12:00:00");
  // A null source brings back the system clock; without this the fixed time would leak into later
  // tests.
  DateTime::SetNowSourceForTesting(nullptr);
  EXPECT_NE(DateTime::Now().ToString(), "06/01/2030 12:00:00");
}

}  // namespace
}  // namespace game
