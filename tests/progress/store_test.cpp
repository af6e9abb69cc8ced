/*
 * Runs ProgressStore against a real temporary folder and checks both sides of each load or save:
 * the record in memory and what is left on disk. The fixture gives every test a fresh folder and a
 * vector that collects log lines; a test typically plants a file, makes a store, loads or saves,
 * then compares records, folder names and messages. What is on disk is decoded straight through
 * the codec, not through a store, so repairs made by a load cannot hide the stored bytes. Stores
 * within one test share the log vector, so looping tests clear it for each case.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "fixtures.h"
#include "progress/progress_store.h"
#include "samples.h"
#include "temp_folder.h"

namespace game {
namespace {

using testing::DefaultRecord;
using testing::ExpectSameRecord;
using testing::Fixture;
using testing::Mode;
using testing::ReadFile;
using testing::TempFolder;
using testing::TwoModes;

struct Line {
  LogLevel level;
  std::string text;
};

class StoreTest : public ::testing::Test {
 protected:
  // The returned log captures the fixture itself, so it must not be called after the test ends.
  // The text arrives as a view and is copied into the stored line, which lets tests inspect it
  // after the call returns.
  ProgressLog Capture() {
    return [this](LogLevel level, std::string_view text) {
      lines.push_back({level, std::string(text)});
    };
  }
  // The stream is a temporary, so it is flushed and closed by the end of the statement, before a
  // store opens the file. Opening truncates: empty input leaves a file of zero bytes, not a
  // missing one.
  void Put(const std::vector<uint8_t>& bytes) {
    std::ofstream(folder.path() + "/file", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. On a decode
  // failure the test is marked failed and carries on with an empty record.
  Prefs StoredRecord() {
    nrbf::DecodeError error;
    auto p = DecodePrefs(ReadFile(folder.path() + "/file"), error);
    EXPECT_TRUE(p) << error.ToString();
    return p ? *p : Prefs{};
  }
  // Matches by prefix because messages go on with a path or reason that varies. Lines of other
  // levels are not counted, so tests that want silence also check the size of lines.
  size_t Errors(std::string_view start) const {
    size_t n = 0;
    for (const Line& l : lines) n += l.level == LogLevel::Error && l.text.starts_with(start);
    return n;
  }

  TempFolder folder;
  std::vector<Line> lines;
};

TEST_F(StoreTest, PathIsTheDataFolderAndFile) {
  EXPECT_EQ(ProgressStore("/data/app", nullptr).Get_FilePath(), "/data/app/file");
}

TEST_F(StoreTest, FirstLaunchWritesTheDefaultRecordAndKeepsIt) {
  ProgressStore store(folder.path(), Capture());
  Prefs prefs = DefaultRecord({15, 15});
  store.Load_Binary_Prefs(prefs);
  // The exact list also shows that no temporary file stays behind after the first write.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"file"});
  ExpectSameRecord(StoredRecord(), DefaultRecord({15, 15}));
  ExpectSameRecord(prefs, DefaultRecord({15, 15}));
  EXPECT_TRUE(lines.empty());
}

// Stored record against a start-scene default of two modes of 15 levels and 4 vehicles.
TEST_F(StoreTest, StructureCheckAndMigration) {
  const Prefs defaults = DefaultRecord({15, 15});
  struct Case {
    const char* name;
    Prefs stored;
    Prefs expected;
    bool exceptionLogged;
  };
  std::vector<Case> cases;

  {  // 10 levels stored in each mode, as an earlier version wrote them.
    // Expected result: everything outside gameMode stays as stored, while each mode takes the
    // default's 15 levels with the stored values laid over entries 0 to 9. Entries 10 to 14
    // therefore keep their default unlock flags and stars.
    nrbf::DecodeError error;
    Prefs stored = *DecodePrefs(Fixture("earlier_version.bin"), error);
    Prefs expected = stored;
    expected.GameMode() = defaults.GameMode();
    for (int m = 0; m < 2; ++m)
      for (int i = 0; i < 10; ++i) {
        (*(*expected.GameMode())[m]->LevelUnlocked())[i] =
            (*(*stored.GameMode())[m]->LevelUnlocked())[i];
        (*(*expected.GameMode())[m]->LevelStars())[i] = (*(*stored.GameMode())[m]->LevelStars())[i];
      }
    EXPECT_EQ(expected.GoldCoins(), 4321);
    cases.push_back({"10 levels against 15", stored, expected, false});
  }
  {
    // The third mode has fewer levels than the default's 15 and still passes, since the default
    // has no third mode to measure it against.
    Prefs stored = TwoModes();
    stored.GameMode() =
        std::vector<std::optional<GameMode>>{Mode(20, 17, 1), Mode(15, 2, 2), Mode(5, 1)};
    cases.push_back({"more modes and levels pass unchanged", stored, stored, false});
  }
  {
    // Only one vehicle is stored against the default's four, and three stars against 15 levels;
    // neither difference triggers a migration.
    Prefs stored = TwoModes();
    stored.GameMode() = std::vector<std::optional<GameMode>>{Mode(15, 4, 1), Mode(15, 2, 2)};
    (*stored.GameMode())[0]->LevelStars()->resize(3);  // stars are not compared
    stored.PlayerObjectBought() = std::vector<bool>{true};
    cases.push_back({"shorter vehicles and stars are kept", stored, stored, false});
  }
  {
    // Mode 0 is carried over whole and mode 1 comes from the default. A shorter array is an
    // ordinary migration, so no exception line is expected, unlike the null cases below.
    Prefs stored = TwoModes();
    stored.GameMode() = std::vector<std::optional<GameMode>>{Mode(15, 9, 3)};
    Prefs expected = stored;
    expected.GameMode() = defaults.GameMode();
    (*expected.GameMode())[0] = Mode(15, 9, 3);
    cases.push_back({"a mode fewer takes the new mode from the default", stored, expected, false});
  }
  {
    Prefs stored = TwoModes();
    stored.GameMode().reset();
    Prefs expected = stored;
    expected.GameMode() = defaults.GameMode();
    cases.push_back({"no gameMode array", stored, expected, true});
  }
  {
    // The array has the right length but its second entry is null. The intact first mode must
    // survive even though the check logs an exception.
    Prefs stored = TwoModes();
    stored.GameMode() = std::vector<std::optional<GameMode>>{Mode(15, 12, 1), std::nullopt};
    Prefs expected = stored;
    expected.GameMode() = defaults.GameMode();
    (*expected.GameMode())[0] = Mode(15, 12, 1);
    cases.push_back({"a missing mode entry", stored, expected, true});
  }
  {
    // Recovery works by array, not by whole mode: mode 1 takes its unlock flags from the default
    // but keeps its own stored stars.
    Prefs stored = TwoModes();
    stored.GameMode() = std::vector<std::optional<GameMode>>{Mode(15, 15, 1), Mode(15, 3, 2)};
    (*stored.GameMode())[1]->LevelUnlocked().reset();
    Prefs expected = stored;
    expected.GameMode() = defaults.GameMode();
    (*expected.GameMode())[0] = Mode(15, 15, 1);
    *(*expected.GameMode())[1]->LevelStars() = *Mode(15, 3, 2).LevelStars();
    cases.push_back({"a missing levelUnlocked array", stored, expected, true});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    // Overwrites what the previous case saved, so each case starts from its own stored record.
    Put(EncodePrefs(c.stored));
    ProgressStore store(folder.path(), Capture());
    Prefs prefs = defaults;
    store.Load_Binary_Prefs(prefs);
    ExpectSameRecord(prefs, c.expected);
    EXPECT_EQ(Errors("Exception In Array Structure Check. Error = "), c.exceptionLogged ? 1u : 0u);
    // With the count above, this proves that the exception line, when expected, is the sole
    // message, and that ordinary migrations are silent.
    EXPECT_EQ(lines.size(), c.exceptionLogged ? 1u : 0u);
    // The migrated record reaches the file only at the next save.
    ExpectSameRecord(StoredRecord(), c.stored);
    ASSERT_TRUE(store.Save_Binary_Prefs(prefs));
    ExpectSameRecord(StoredRecord(), c.expected);
  }
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndTheDefaultStaysInUse) {
  // A fixed clock gives all three cases the same timestamp. As earlier moved files stay in the
  // folder, the names must differ by suffix: none, then -2, then -3. The order of the cases
  // therefore matters.
  DateTime::SetNowSourceForTesting(
      [] { return DateTime::FromCalendar(2026, 12, 23, 14, 5, 9, DateTimeKind::Local); });
  const auto good = EncodePrefs(TwoModes());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* movedAs;
  };
  const Case cases[] = {
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 300),
       "file.unreadable-2026-12-23_14-05-09"},
      {"foreign", std::vector<uint8_t>{'<', 'h', 't', 'm', 'l', '>'},
       "file.unreadable-2026-12-23_14-05-09-2"},
      {"empty", std::vector<uint8_t>{}, "file.unreadable-2026-12-23_14-05-09-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    Put(c.bytes);
    ProgressStore store(folder.path(), Capture());
    Prefs prefs = DefaultRecord({15, 15});
    store.Load_Binary_Prefs(prefs);
    ExpectSameRecord(prefs, DefaultRecord({15, 15}));
    EXPECT_EQ(Errors("Cannot decode the progress file "), 1u);
    EXPECT_EQ(store.MovedAsidePath(), folder.path() + "/" + c.movedAs);
    EXPECT_EQ(ReadFile(store.MovedAsidePath()), c.bytes);
    // The next save writes the record in use, and the player's bytes are still there.
    ASSERT_TRUE(store.Save_Binary_Prefs(prefs));
    ExpectSameRecord(StoredRecord(), DefaultRecord({15, 15}));
    EXPECT_EQ(ReadFile(store.MovedAsidePath()), c.bytes);
  }
  DateTime::SetNowSourceForTesting(nullptr);
  // Three files moved aside plus the current "file"; none of the earlier ones was overwritten.
  EXPECT_EQ(folder.Names().size(), 4u);
}

TEST_F(StoreTest, AFifoOrAnOversizedFileIsRefusedWithoutReadingAndMovedAside) {
  struct Case {
    const char* name;
    // Creates the obstacle at the given path. An ASSERT inside it leaves only the lambda, not the
    // test.
    std::function<void(const std::string& path)> plant;
    const char* says;
  };
  const Case cases[] = {
      {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "is a FIFO, not a regular file"},
      {"oversized",
       [](const std::string& path) {
         // Sparse: the size is there, the disk blocks are not.
         std::ofstream(path, std::ios::binary).put('\0');
         // One byte over the limit, so the test sits right at the boundary.
         ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxProgressFileBytes) + 1), 0);
       },
       "more than the 16777216 bytes"},
      {"folder", [](const std::string& path) { std::filesystem::create_directory(path); },
       "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    const std::string path = folder.path() + "/file";
    c.plant(path);
    ProgressStore store(folder.path(), Capture());
    Prefs prefs = DefaultRecord({15, 15});
    store.Load_Binary_Prefs(prefs);  // returns: a FIFO with no writer does not hold it up
    ExpectSameRecord(prefs, DefaultRecord({15, 15}));
    // ASSERT rather than EXPECT, because the next line indexes lines[0].
    ASSERT_EQ(Errors("Cannot read the progress file " + path + ": "), 1u);
    EXPECT_NE(lines[0].text.find(c.says), std::string::npos) << lines[0].text;
    ASSERT_FALSE(store.MovedAsidePath().empty());
    ASSERT_TRUE(store.Save_Binary_Prefs(prefs));
    // The save can only land as a regular file because the load has freed the name by moving the
    // obstacle away.
    ExpectSameRecord(StoredRecord(), DefaultRecord({15, 15}));
    // The moved entry may be a folder, hence remove_all. The saved file goes too, since the next
    // case needs the name free: mkfifo, for one, fails on an existing path.
    std::filesystem::remove_all(store.MovedAsidePath());
    std::filesystem::remove(path);
  }
}

TEST_F(StoreTest, ASavesTemporaryFileIsNewEachTimeAndNeverWrittenThroughALink) {
  const std::string victim = folder.path() + "/victim";
  std::ofstream(victim) << "keep me";
  // Whatever name a planted link takes, the save never opens an existing name.
  for (const char* name : {"file.tmp", "file.tmp-AAAAAA", "file.tmp-XXXXXX"})
    std::filesystem::create_symlink(victim, folder.path() + "/" + name);
  std::ofstream(folder.path() + "/file.tmp-zz9Q1p") << "left by a crash";
  ProgressStore store(folder.path(), Capture());
  Prefs prefs = TwoModes();
  store.Load_Binary_Prefs(prefs);  // removes what earlier runs left; writes the first record
  // Cleaning up removes the links themselves and not their target, so the victim is still listed.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"file", "victim"}));
  ASSERT_EQ(lines.size(), 1u);
  // Four is the three planted links plus the one file left by a crash.
  EXPECT_EQ(lines[0].text, "Removed 4 temporary file(s) left beside " + folder.path() +
                               "/file by an earlier save");
  lines.clear();

  // Planted again after the load, whose cleanup would have removed them. The saves below must work
  // around these names.
  for (const char* name : {"file.tmp", "file.tmp-AAAAAA"})
    std::filesystem::create_symlink(victim, folder.path() + "/" + name);
  prefs.GoldCoins() = 7;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(store.Save_Binary_Prefs(prefs));
  EXPECT_EQ(ReadFile(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
  EXPECT_EQ(StoredRecord().GoldCoins(), 7);
  // Both links are still there after twenty saves, so a save neither reuses nor clears names it
  // did not create, and its own temporary files are gone.
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"file", "file.tmp", "file.tmp-AAAAAA", "victim"}));
  EXPECT_TRUE(lines.empty());
}

TEST_F(StoreTest, AStoredSelectionOutOfRangeFallsBackToTheNearestOneWithALine) {
  // The selection stored, the selection wanted after loading, and the number of warnings. With two
  // modes of 15 levels the valid ranges are 0 to 1 and 0 to 14.
  struct Case {
    int mode, level;
    int wantMode, wantLevel;
    size_t lines;
  };
  // Mode and level are corrected separately, with one line for each: {5, 3} becomes 1/3 with one
  // warning, while {9, -1} becomes 1/0 with two. {1, 14} holds both upper limits and passes
  // silently.
  const Case cases[] = {
      {1, 14, 1, 14, 0}, {5, 3, 1, 3, 1}, {-2, 3, 0, 3, 1}, {0, 15, 0, 14, 1}, {9, -1, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.level));
    lines.clear();
    Prefs stored = DefaultRecord({15, 15});
    stored.LastSelectedMode() = c.mode;
    stored.LastSelectedLevel() = c.level;
    Put(EncodePrefs(stored));
    Prefs prefs = DefaultRecord({15, 15});
    ProgressStore(folder.path(), Capture()).Load_Binary_Prefs(prefs);
    EXPECT_EQ(prefs.LastSelectedMode(), c.wantMode);
    EXPECT_EQ(prefs.LastSelectedLevel(), c.wantLevel);
    ASSERT_EQ(lines.size(), c.lines);
    for (const Line& l : lines) {
      EXPECT_EQ(l.level, LogLevel::Warning);
      EXPECT_NE(l.text.find("is out of range"), std::string::npos) << l.text;
    }
  }
}

TEST_F(StoreTest, SaveThenLoadGivesBackEveryValueAndKind) {
  Prefs saved = TwoModes();
  // With the local kind that TwoModes gives firstTimeOpenTime, these cover all three kinds. Zero
  // ticks is the lowest value, which a careless load could take for "not set".
  saved.LastNotificationFireTime() = DateTime(12345, DateTimeKind::Utc);
  saved.LastClaimedRewardTime() = DateTime(0, DateTimeKind::Unspecified);
  // Saving and loading use separate store objects, so the values have to pass through the file.
  ProgressStore(folder.path(), Capture()).Save_Binary_Prefs(saved);
  Prefs loaded = DefaultRecord({15, 12});
  ProgressStore(folder.path(), Capture()).Load_Binary_Prefs(loaded);
  ExpectSameRecord(loaded, saved);
  EXPECT_TRUE(lines.empty());
}

// Fails one chosen call of a save; a failing write first writes half of what it was given, as a
// full disk does.
class FailingOps : public engine::FileOps {
 public:
  explicit FailingOps(int failAt) : failAt_(failAt) {}
  int Open(const char* path, int flags, mode_t mode) override {
    return Fail() ? -1 : engine::FileOps::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, size_t size) override {
    if (Fail()) {
      // The half really reaches the disk, so the save has a partly filled temporary file to deal
      // with.
      engine::FileOps::Write(fd, data, size / 2);
      return -1;
    }
    return engine::FileOps::Write(fd, data, size);
  }
  int Fsync(int fd) override { return Fail() ? -1 : engine::FileOps::Fsync(fd); }
  int Close(int fd) override {
    if (Fail()) {
      // The descriptor is really closed even though failure is reported, so the test leaks none.
      engine::FileOps::Close(fd);
      return -1;
    }
    return engine::FileOps::Close(fd);
  }
  int Rename(const char* from, const char* to) override {
    return Fail() ? -1 : engine::FileOps::Rename(from, to);
  }
  // Tells the test whether the chosen call was reached; still false after a save means the save
  // makes too few calls to reach it.
  bool failed = false;

 private:
  // One counter runs across all five operations, starting at zero, so failAt 2 lets the open and
  // the write through and fails the fsync. The counter then moves past failAt_, so later calls,
  // including any made to clean up, succeed.
  bool Fail() {
    if (call_++ != failAt_) return false;
    failed = true;
    errno = ENOSPC;
    return true;
  }
  int failAt_;
  int call_ = 0;
};

TEST_F(StoreTest, ASaveInterruptedAtAnyPointLeavesThePreviousFileReadable) {
  const Prefs before = TwoModes();
  Prefs after = DefaultRecord({15, 15});
  // A single coin marks the new record, which is how the loop tells which of the two files is in
  // place.
  after.GoldCoins() = 1;
  ASSERT_TRUE(ProgressStore(folder.path(), Capture()).Save_Binary_Prefs(before));

  int point = 0;
  // Moves the failure one call later each round and ends at the first save in which nothing
  // failed, so it covers every call without knowing their number beforehand.
  for (;; ++point) {
    SCOPED_TRACE(point);
    lines.clear();
    FailingOps ops(point);
    ProgressStore store(folder.path(), Capture(), std::string(kDefaultLibraryName), ops);
    const bool saved = store.Save_Binary_Prefs(after);
    if (!ops.failed) {
      ASSERT_TRUE(saved);
      break;
    }
    // Closing the folder after its flush may fail without harm: the save has landed.
    EXPECT_EQ(Errors("Cannot save the progress file: "), saved ? 0u : 1u);
    // Only flushing the folder comes after the new file is in place.
    const bool renamed = StoredRecord().GoldCoins() == 1;
    // A save that reports success must have replaced the file. The reverse is allowed: a failure
    // after the rename may be reported although the new record is in place.
    EXPECT_TRUE(renamed || !saved);
    ExpectSameRecord(StoredRecord(), renamed ? after : before);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"file"}) << "no temporary file left";
    if (renamed) {
      // Puts the old record back so that the next round again has something to lose.
      ASSERT_TRUE(ProgressStore(folder.path(), Capture()).Save_Binary_Prefs(before));
    }
  }
  EXPECT_EQ(point, 8);  // open, write, fsync, close, rename, open folder, fsync and close it
  ExpectSameRecord(StoredRecord(), after);
}

TEST_F(StoreTest, SaveIntoAMissingFolderFailsWithAnErrorLine) {
  ProgressStore store(folder.path() + "/gone", Capture());
  EXPECT_FALSE(store.Save_Binary_Prefs(TwoModes()));
  ASSERT_EQ(lines.size(), 1u);
  // Matches only the start of the temporary name, as the rest may vary.
  EXPECT_NE(lines[0].text.find("/gone/file.tmp"), std::string::npos) << lines[0].text;
}

}  // namespace
}  // namespace game
