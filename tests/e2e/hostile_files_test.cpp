// The real game, headless, against every kind of hostile or broken file one at a time: a FIFO or
// a huge file as the save, a planted link as the save's temporary file, data files nested too
// deep or holding a string without end, a truncated font, a corrupt sound and a truncated
// picture. Each run goes on to its end, says one line about the file, and the player's record
// comes out as it went in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/file_read.h"
#include "progress/prefs_codec.h"
#include "progress/progress_store.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int status = -1;
  std::vector<std::string> lines;
};

GameRun RunGame(const std::string& args, const std::string& env = "") {
  GameRun r;
  const std::string cmd = env + " " + std::string(VH_GAME_EXE) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  return r;
}

std::vector<std::string> Mentioning(const std::vector<std::string>& lines, const std::string& s) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.find(s) != std::string::npos) out.push_back(l);
  return out;
}

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::vector<uint8_t> out;
  engine::ReadRegularFile(path.string(), out);
  return out;
}

void Write(const fs::path& path, const std::string& text) {
  fs::remove(path);
  std::ofstream(path, std::ios::binary) << text;
}

// A template that opens a screen (the pause menu) nested far past any real screen.
std::string DeepTemplate() {
  std::string text = R"({"root": )";
  for (int i = 0; i < 5000; ++i) text += R"({"children": [)";
  text += "{}";
  for (int i = 0; i < 5000; ++i) text += "]}";
  return text + "}";
}

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / "vh-hostile";
    fs::remove_all(root);
    assets = root / "assets";
    data = root / "data";
    fs::create_directories(data);
    fs::copy(VH_ASSETS_DIR, assets, fs::copy_options::recursive);
    // The player's record: what every run must leave as it found it.
    const GameRun first = RunGame(Args("frames 2\n"));
    ASSERT_EQ(first.status, 0);
    game::nrbf::DecodeError error;
    auto record = game::DecodePrefs(Bytes(data / "file"), error);
    ASSERT_TRUE(record) << error.ToString();
    defaultCoins = record->GoldCoins();
    record->GoldCoins() = 4321;
    record->LastSelectedLevel() = 0;
    const auto bytes = game::EncodePrefs(*record);
    std::ofstream(data / "file", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    baseline = RunGame(Args(kSteps));
    ASSERT_EQ(baseline.status, 0);
  }
  void TearDown() override { fs::remove_all(root); }

  std::string Args(const std::string& steps) {
    const std::string script = (root / "steps.txt").string();
    std::ofstream(script) << steps;
    return "--headless --seed 3 --level 0 --assets " + assets.string() + " --data-dir " +
           data.string() + " --script " + script;
  }
  int StoredCoins() {
    game::nrbf::DecodeError error;
    auto record = game::DecodePrefs(Bytes(data / "file"), error);
    return record ? record->GoldCoins() : -1;
  }
  // Error and warning lines without their frame and clock.
  static std::vector<std::string> Errors(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
      const size_t end = l.find("] ");
      if (end == std::string::npos) continue;
      const std::string text = l.substr(end + 2);
      if (text.rfind("error: ", 0) == 0 || text.rfind("warning: ", 0) == 0) out.push_back(text);
    }
    return out;
  }

  // Pauses and resumes (the pause screen is a template read then), then takes a picture (which
  // draws the text with the font).
  static constexpr const char* kSteps =
      "frames 30\nkey tap P\nframes 5\nkey tap Escape\nframes 5\nscreenshot shot.png\nframes 2\n";
  fs::path root, assets, data;
  GameRun baseline;
  int defaultCoins = -1;  // what a first launch's record holds
};

TEST_F(HostileFiles, EachRunGoesOnWithOneLineAboutTheFileAndTheRecordIntact) {
  struct Case {
    const char* what;
    std::function<void()> plant;
    const char* line;  // what the new line about each planted file says
    bool recordKept;   // false: the planted file took the record's place
    size_t files = 1;  // planted files, one line each
  };
  const fs::path victim = root / "victim";
  const Case cases[] = {
      {"a FIFO as the save",
       [&] {
         fs::remove(data / "file");
         ASSERT_EQ(::mkfifo((data / "file").c_str(), 0600), 0);
       },
       "is a FIFO, not a regular file", false},
      {"a save past 16 MiB",
       [&] { fs::resize_file(data / "file", game::kMaxProgressFileBytes + 1); },
       "more than the 16777216 bytes", false},
      {"the save's temporary names planted as links",
       [&] {
         Write(victim, "not yours");
         fs::create_symlink(victim, data / "file.tmp");
         fs::create_symlink(victim, data / "settings.json.tmp");
       },
       "temporary file(s) left beside", true, 2},
      {"a screen template nested 5000 deep",
       [&] { Write(assets / "Resources/Menues/Pause.json", DeepTemplate()); },
       "nested deeper than 128 levels", true},
      {"a screen template with a 100 KB string without end",
       [&] {
         Write(assets / "Resources/Menues/Pause.json",
               R"({"root": {"name": ")" + std::string(100000, 'x'));
       },
       "Pause.json:1:", true},
      {"a truncated font",
       [&] {
         const auto font = Bytes(assets / "Fonts/DejaVuSans.ttf");
         Write(assets / "Fonts/DejaVuSans.ttf",
               std::string(font.begin(), font.begin() + static_cast<long>(font.size() / 3)));
       },
       "DejaVuSans.ttf: not a TrueType font; text uses the bold face", true},
      {"a corrupt sound",
       [&] { Write(assets / "Audio/loading.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk"); },
       "loading.wav: ", true},
      {"a truncated picture",
       [&] {
         const auto png = Bytes(assets / "Resources/Sprites/HUD/wheel.png");
         Write(assets / "Resources/Sprites/HUD/wheel.png",
               std::string(png.begin(), png.begin() + static_cast<long>(png.size() / 2)));
       },
       "wheel.png: not a whole PNG", true},
  };
  const std::vector<std::string> usual = Errors(baseline.lines);
  const std::vector<uint8_t> record = Bytes(data / "file");
  ASSERT_EQ(StoredCoins(), 4321);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the same content and the same record.
    fs::remove_all(assets);
    fs::copy(VH_ASSETS_DIR, assets, fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename() != "file") fs::remove_all(e.path());
    fs::remove(data / "file");
    std::ofstream(data / "file", std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()),
               static_cast<std::streamsize>(record.size()));
    c.plant();

    const GameRun run = RunGame(Args(kSteps));
    EXPECT_EQ(run.status, 0) << "the game ran on to the end of its steps";
    std::vector<std::string> extra;
    for (const std::string& l : Errors(run.lines))
      if (std::find(usual.begin(), usual.end(), l) == usual.end()) extra.push_back(l);
    const auto about = Mentioning(extra, c.line);
    EXPECT_EQ(about.size(), c.files) << "one line about each file";
    for (const std::string& l : about) EXPECT_LE(l.size(), 1200u) << l.substr(0, 200);
    if (c.recordKept) {
      EXPECT_EQ(StoredCoins(), 4321) << "the player's record is intact";
    } else {
      bool keptAside = false;
      for (const auto& e : fs::directory_iterator(data))
        keptAside |= e.path().filename().string().rfind("file.unreadable-", 0) == 0;
      EXPECT_TRUE(keptAside) << "what stood in the save's place was moved aside, not destroyed";
      EXPECT_EQ(StoredCoins(), defaultCoins) << "the game saved a fresh record in its place";
    }
    if (fs::exists(victim)) {
      EXPECT_EQ(Bytes(victim).size(), 9u) << "the link's target untouched";
    }
    // Besides that line, only the note of where an unreadable save was kept.
    for (const std::string& l : extra) {
      if (l.find(c.line) == std::string::npos && l.find("file.unreadable-") == std::string::npos)
        ADD_FAILURE() << "unexpected line: " << l.substr(0, 300);
    }
  }
}

TEST_F(HostileFiles, AWindowWithNoDisplayIsRefusedInOneLine) {
  const GameRun run =
      RunGame("--frames 5 --assets " + assets.string() + " --data-dir " + data.string(),
              "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(Mentioning(run.lines, "no display to show a window on").size(), 1u);
  EXPECT_EQ(StoredCoins(), 4321);
}

}  // namespace
