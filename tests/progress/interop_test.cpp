// Our writer against a real .NET serializer: Mono's BinaryFormatter reads what we write into the
// game's C# record classes (tools/progress/Records.cs) and prints every field back.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "progress/prefs_codec.h"
#include "run_command.h"
#include "samples.h"
#include "temp_folder.h"

namespace game {
namespace {

using testing::Mode;

std::vector<Prefs> Records() {
  std::vector<Prefs> records{testing::TwoModes(), Prefs{}};

  Prefs edge = testing::TwoModes();
  edge.GoldCoins() = INT32_MIN;
  edge.RewardDay() = INT32_MAX;
  // The two neighbouring nulls are written as two single null records, which Mono itself would
  // join into one run. The entry after them shows that reading them shifts nothing.
  edge.GameMode() = std::vector<std::optional<GameMode>>{GameMode{}, Mode(0, 0), std::nullopt,
                                                         std::nullopt, Mode(3, 2, 1)};
  (*edge.GameMode())[4]->LevelStars().reset();
  edge.PlayerObjectBought() = std::vector<bool>{};
  edge.FirstTimeOpenTime() = DateTime(DateTime::kMaxTicks, DateTimeKind::Utc);
  edge.LastNotificationFireTime() = DateTime(1, DateTimeKind::Unspecified);
  DateTime repeatedHour;
  DateTime::FromBinaryRaw(639'000'000'000'000'000ull | 3ull << 62, repeatedHour);
  edge.LastClaimedRewardTime() = repeatedHour;
  records.push_back(edge);

  Prefs big = testing::TwoModes();
  big.GameMode() =
      std::vector<std::optional<GameMode>>{Mode(40, 25, 1), Mode(40, 5, 2), Mode(40, 0)};
  big.PlayerObjectBought() = std::vector<bool>(10, true);
  records.push_back(big);
  return records;
}

// Each record goes to a file, the Mono program prints it as JSON, and that must equal PrefsToJson
// of the same record. Without the compiled program or a mono command the test is skipped, not
// failed.
TEST(MonoInterop, MonoReadsEveryFieldWeWrite) {
#ifndef VH_MONO_PEER
  GTEST_SKIP() << "built without mcs: no Mono peer";
#else
  if (!testing::OnPath("mono")) GTEST_SKIP() << "mono is not on the PATH";
  testing::TempFolder folder;
  int n = 0;
  for (const Prefs& p : Records()) {
    SCOPED_TRACE(n);
    const std::string file = folder.path() + "/record" + std::to_string(n++);
    const auto bytes = EncodePrefs(p);
    // The temporary stream is closed at the end of this statement, so all bytes are on disk before
    // mono starts.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const auto r = testing::Run(std::string("mono '") + VH_MONO_PEER + "' print '" + file + "'",
                                folder.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Parsing without exceptions, so output that is not JSON fails the next check and is shown
    // there.
    const auto mono = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(mono.is_discarded()) << r.out;
    // Compares parsed values, so key order and spacing do not matter.
    EXPECT_EQ(mono, nlohmann::json::parse(PrefsToJson(p)));
  }
#endif
}

}  // namespace
}  // namespace game
