// DB on the engine: load when created, save on request, the F1 screenshot key, and the registry
// entry that lets a scene file carry the default record.

#include <gtest/gtest.h>

#include <fstream>

#include "fixtures.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "progress/db.h"
#include "progress/prefs_codec.h"
#include "samples.h"
#include "temp_folder.h"

namespace game {
namespace {

// Each test gets a data folder of its own, an engine without a window and a clock stopped at one
// second, so that file names built from the time can be compared exactly.
class DBTest : public ::testing::Test {
 protected:
  // A test may call this again after resetting `eng` to act out a restart: the new engine gets the
  // same folder and so finds the files the first one left.
  void SetUp() override {
    engine::EngineConfig config;
    config.assetsDir = VH_FIXTURES_DIR;
    config.dataDir = folder.path();
    config.headless = true;
    config.seed = 1;
    eng = std::make_unique<engine::Engine>(config);
    eng->log().AddSink([this](const engine::LogLine& l) { lines.push_back(l); });
    DateTime::SetNowSourceForTesting(
        [] { return DateTime::FromCalendar(2026, 12, 23, 14, 5, 9, DateTimeKind::Local); });
  }
  // The capture function and the clock are static and would carry over into the next test. The
  // engine goes here, while `lines` still exists, because its log sink writes into that vector and
  // `lines` is destroyed before `eng`.
  void TearDown() override {
    DB::screenCapture() = nullptr;
    DateTime::SetNowSourceForTesting(nullptr);
    eng.reset();
  }
  // As the start scene does: the default record is set before the component wakes.
  DB* Create(const Prefs& defaults) {
    // The batch holds back the component's waking until EndBatch, so DB loads with these defaults
    // already in place.
    eng->BeginBatch();
    DB* db = eng->CreateGameObject("Services")->AddComponent<DB>();
    db->prefs = defaults;
    eng->EndBatch();
    return db;
  }
  // Compares only the start of a line, since messages go on with paths and reasons. It looks
  // through all lines since the test began, including those of an earlier engine.
  bool Logged(engine::LogLevel level, const std::string& start) const {
    for (const auto& l : lines)
      if (l.level == level && l.text.starts_with(start)) return true;
    return false;
  }

  // Declared first and so destroyed last, after the engine that uses the folder.
  testing::TempFolder folder;
  std::unique_ptr<engine::Engine> eng;
  std::vector<engine::LogLine> lines;
};

TEST_F(DBTest, LoadsWhenCreatedAndSavesWhenAsked) {
  DB* db = Create(testing::DefaultRecord({15, 15}));
  EXPECT_EQ(db->Get_FilePath(), folder.path() + "/file");
  // Nothing has asked for a save yet: with no file to load, creating the DB already writes the
  // default record.
  EXPECT_EQ(testing::ReadFile(db->Get_FilePath()), EncodePrefs(testing::DefaultRecord({15, 15})));

  db->prefs.GoldCoins() = 640;
  db->Save_Binary_Prefs();
  // The first engine must be gone before SetUp, whose assignment would otherwise build the second
  // while the first still lives.
  eng.reset();
  SetUp();
  DB* again = Create(testing::DefaultRecord({15, 15}));
  // The value comes from the file; the defaults passed to Create do not override it.
  EXPECT_EQ(again->prefs.GoldCoins(), 640);
}

TEST_F(DBTest, AnUnreadableFileGoesToThePlatformLogAndIsKept) {
  // The first 200 bytes of a good stream stand for a write that was cut short. The temporary
  // stream closes at the end of the statement, so the file is complete before DB reads it.
  const auto good = testing::Fixture("two_modes.bin");
  std::ofstream(folder.path() + "/file", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), 200);
  DB* db = Create(testing::DefaultRecord({15, 15}));
  testing::ExpectSameRecord(db->prefs, testing::DefaultRecord({15, 15}));
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "Cannot decode the progress file "));
  // The damaged bytes are moved to a name carrying the stopped clock's time, so they survive the
  // defaults taking over.
  EXPECT_EQ(testing::ReadFile(folder.path() + "/file.unreadable-2026-12-23_14-05-09").size(), 200u);
}

TEST_F(DBTest, F1CapturesTheScreenUnderAFileNameSafeName) {
  Create(testing::DefaultRecord({15}));
  std::vector<std::string> captured;
  DB::screenCapture() = [&](const std::string& path) {
    captured.push_back(path);
    return true;
  };
  eng->Tick(0.02);
  EXPECT_TRUE(captured.empty()) << "only on the frame F1 goes down";
  eng->input().SetKey(engine::KeyCode::F1, true);
  eng->Tick(0.02);
  eng->Tick(0.02);  // still held: no second picture
  ASSERT_EQ(captured,
            std::vector<std::string>{folder.path() + "/Screenshot_2026-12-23_14-05-09.png"});
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "Screenshot Captured!"));

  // With no capture function set, the key must give an error line, not a call. The key goes up for
  // one frame first, because only a new press counts.
  DB::screenCapture() = nullptr;
  eng->input().SetKey(engine::KeyCode::F1, false);
  eng->Tick(0.02);
  eng->input().SetKey(engine::KeyCode::F1, true);
  eng->Tick(0.02);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "No screen capture on this platform: "));
}

TEST_F(DBTest, ASceneFileCarriesTheDefaultRecordInThePrefsField) {
  // Fills the registry that Find searches. A scene file reaches the record through the names "DB"
  // and "prefs".
  RegisterProgressTypes();
  const engine::TypeInfo* type = engine::Registry::Get().Find("DB");
  ASSERT_NE(type, nullptr);
  const engine::FieldInfo* field = type->FindField("prefs");
  ASSERT_NE(field, nullptr);
  EXPECT_NE(type->FindMethod("Save_Binary_Prefs"), nullptr);

  // Reading a field requires a context. This one finds no objects and no assets, so the record has
  // to come from the JSON value alone.
  struct NoFiles : engine::LoadContext {
    void ResolveObject(const std::string&, std::function<void(engine::GameObject*)>) override {}
    std::shared_ptr<engine::Asset> LoadAsset(const std::string&, std::type_index) override {
      return nullptr;
    }
  } ctx;
  DB db;
  const auto value = nlohmann::json::parse(PrefsToJson(testing::TwoModes()));
  // An empty string means success; otherwise the text starts with the JSON path of the value at
  // fault.
  EXPECT_EQ(field->read(&db, value, ctx), "");
  testing::ExpectSameRecord(db.prefs, testing::TwoModes());
  EXPECT_EQ(field->write(&db), value);

  // A scene gives the values it sets; the rest keep the constructed record's.
  DB partial;
  EXPECT_EQ(field->read(&partial, nlohmann::json{{"goldCoins", 500}}, ctx), "");
  EXPECT_EQ(partial.prefs.GoldCoins(), 500);
  EXPECT_TRUE(partial.prefs.FirstRun());

  // `path` is the JSON pointer of the one value to replace, and `error` is how the message must
  // begin.
  struct Case {
    const char* path;
    nlohmann::json value;
    const char* error;
  };
  const Case cases[] = {
      {"/gameMode/0/levelStars/1", "x", "/gameMode/0/levelStars/1: "},
      {"/gameMode/1", 7, "/gameMode/1: expected an object"},
      {"/playerObjectBought", 3, "/playerObjectBought: expected an array or null"},
      {"/firstTimeOpenTime/kind", "moon", "/firstTimeOpenTime/kind: expected"},
      {"/lastClaimedRewardTime/ticks", -1, "/lastClaimedRewardTime/ticks: expected a tick count"},
  };
  for (const Case& c : cases) {
    // A fresh copy of the good value each time, so that one fault is present and the reported path
    // can only be its own.
    auto broken = value;
    broken[nlohmann::json::json_pointer(c.path)] = c.value;
    DB target;
    const std::string error = field->read(&target, broken, ctx);
    EXPECT_TRUE(error.starts_with(c.error)) << c.path << ": " << error;
  }
  // A key that GameMode does not have is an error even when nested, so a misspelt name in a scene
  // does not pass silently.
  auto unknown = value;
  unknown["gameMode"][0]["extra"] = 1;
  EXPECT_NE(field->read(&db, unknown, ctx).find("unknown field 'extra' of GameMode"),
            std::string::npos);
}

}  // namespace
}  // namespace game
