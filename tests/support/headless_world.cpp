/*
 * Runs an engine without a window for one test and keeps the log lines it writes. The constructor
 * makes a fresh data folder, registers the types, starts the engine and then listens to its log. A
 * test next loads a scene or fixture, touches widgets or sets keys, and moves time on by ticking
 * whole frames of equal length. The checks at the end read only the gathered lines, so ClearLog
 * also resets what they see.
 */
#include "tests/support/headless_world.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/data_file.h"
#include "platform/engine/dump.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/resources.h"
#include "platform/engine/script_hooks.h"

namespace vhtest {

namespace {

// mkdtemp overwrites the six X's in place with a unique ending, which is why it gets the string's
// own writable buffer.
std::string MakeTempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "vh-world-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary data folder");
  return templ;
}

}  // namespace

HeadlessWorld::HeadlessWorld() : HeadlessWorld(Options{}) {}

HeadlessWorld::HeadlessWorld(Options o) : dataDir_(MakeTempDir()), fps_(o.fps) {
  // The copy comes before the engine is made, so the engine finds the earlier world's files when
  // it starts.
  if (!o.restartFrom.empty())
    std::filesystem::copy(o.restartFrom, dataDir_,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  // Types go into the registry before the engine exists; systems need the engine and so wait until
  // after it.
  engine::RegisterEngineTypes();
  if (o.registerTypes) o.registerTypes();
  engine::EngineConfig config;
  config.assetsDir = o.assetsDir.empty() ? VH_ASSETS_DIR : o.assetsDir;
  config.dataDir = dataDir_;
  config.headless = true;
  config.seed = o.seed;
  engine_ = std::make_unique<engine::Engine>(config);
  if (o.installSystems) o.installSystems(*engine_);
  // Lines written while the engine and its systems were being set up are not in lines_. The sink
  // holds `this`, which stays valid because the class cannot be copied.
  engine_->log().AddSink([this](const engine::LogLine& l) { lines_.push_back(l); });
  if (std::filesystem::exists(config.assetsDir + "/build.json")) {
    std::string error;
    if (!engine_->scenes().LoadBuildList(&error))
      engine_->log().Write(engine::LogLevel::Error, error);
  }
}

HeadlessWorld::~HeadlessWorld() {
  // The engine goes first, while its data folder still exists. The error_code form keeps a failed
  // removal from throwing out of the destructor.
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

bool HeadlessWorld::LoadScene(int buildIndex) {
  return engine_->scenes().LoadScene(buildIndex);
}

engine::GameObject* HeadlessWorld::LoadFixture(const std::string& path) {
  std::string file = path;
  // A path that exists as given wins; otherwise it is looked up in the fixtures folder.
  if (!std::filesystem::exists(file)) file = std::string(VH_FIXTURES_DIR) + "/" + path;
  std::string error;
  auto parsed = engine::ParseDataFile(file, &error);
  std::vector<engine::GameObject*> roots;
  // With several roots only the first is returned. A file that builds but has no roots gives null
  // without an error line.
  if (parsed && engine::BuildObjects(*parsed, nullptr, nullptr, roots, &error))
    return roots.empty() ? nullptr : roots.front();
  engine_->log().Write(engine::LogLevel::Error, error);
  return nullptr;
}

engine::GameObject* HeadlessWorld::Spawn(const std::string& resourcePath) {
  auto tpl = engine_->resources().Load<engine::Template>(resourcePath);
  return tpl ? engine::Instantiate(tpl) : nullptr;
}

void HeadlessWorld::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Tick(frameTime());
}

void HeadlessWorld::StepSeconds(double seconds) {
  // Rounds up to whole frames: at 60 frames a second 0.11 s is 6.6 and gives 7. The small
  // subtraction keeps a product such as 6.0000000001 at 6 instead of 7.
  StepFrames(static_cast<int>(std::ceil(seconds * fps_ - 1e-6)));
}

bool HeadlessWorld::StepUntil(const std::function<bool()>& done, double maxSeconds) {
  // `done` is asked before the clock, so a condition met by the very last frame still counts. The
  // 1e-9 stops rounding in the summed frame times from allowing one frame too many.
  const double until = engine_->time().unscaledTime + maxSeconds;
  while (!done()) {
    if (engine_->time().unscaledTime + 1e-9 >= until) return false;
    engine_->Tick(frameTime());
  }
  return true;
}

engine::GameObject* HeadlessWorld::Find(const std::string& name) {
  return engine::FindWidget(*engine_, name, nullptr);
}

namespace {
// Shared by Press, Release and Click, which differ only in the hook passed as `f`. The text from
// the failed lookup or the refusing hook becomes the assertion's message.
template <class F>
::testing::AssertionResult Touch(engine::Engine& e, const std::string& name, F&& f) {
  std::string error;
  engine::GameObject* go = engine::FindWidget(e, name, &error);
  if (go && f(*go, &error)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << error;
}
}  // namespace

::testing::AssertionResult HeadlessWorld::Press(const std::string& name) {
  return Touch(*engine_, name, engine::PressWidget);
}
::testing::AssertionResult HeadlessWorld::Release(const std::string& name) {
  return Touch(*engine_, name, engine::ReleaseWidget);
}
::testing::AssertionResult HeadlessWorld::Click(const std::string& name) {
  return Touch(*engine_, name, engine::ClickWidget);
}

void HeadlessWorld::HoldKey(engine::KeyCode key) {
  engine_->input().SetKey(key, true);
}
void HeadlessWorld::ReleaseKey(engine::KeyCode key) {
  engine_->input().SetKey(key, false);
}
void HeadlessWorld::TapKey(engine::KeyCode key) {
  // A key change is seen at the start of the next frame, so each change needs its own step;
  // without the first one the press would be undone before any frame saw it.
  HoldKey(key);
  StepFrames(1);
  ReleaseKey(key);
  StepFrames(1);
}
void HeadlessWorld::SetAxis(const std::string& name, float value) {
  engine_->input().HoldAxis(name, value);
}
void HeadlessWorld::ReleaseAxis(const std::string& name) {
  engine_->input().ReleaseAxis(name);
}

int HeadlessWorld::CountLines(std::string_view text) const {
  int n = 0;
  // Adds 0 or 1 for each line, so a line that holds the text twice still counts once.
  for (auto& l : lines_) n += l.text.find(text) != std::string::npos;
  return n;
}

std::string HeadlessWorld::LogText() const {
  std::string out;
  for (auto& l : lines_) out += "  [f=" + std::to_string(l.frame) + "] " + l.text + "\n";
  return out.empty() ? "  (no lines)\n" : out;
}

::testing::AssertionResult HeadlessWorld::HasLine(std::string_view text) const {
  if (CountLines(text) > 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no log line contains \"" << text << "\"; the log:\n"
                                       << LogText();
}

::testing::AssertionResult HeadlessWorld::HasNoLine(std::string_view text) const {
  if (CountLines(text) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "a log line contains \"" << text << "\"; the log:\n"
                                       << LogText();
}

::testing::AssertionResult HeadlessWorld::HasNoErrors() const {
  std::string errors;
  for (auto& l : lines_)
    if (l.level == engine::LogLevel::Error) errors += "  " + l.text + "\n";
  if (errors.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "error lines were written:\n" << errors;
}

nlohmann::json HeadlessWorld::Dump() {
  return engine::DumpWorld(*engine_);
}

}  // namespace vhtest
