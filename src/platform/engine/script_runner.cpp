/*
 * Runs a text script against the engine, one step per line. Loading parses the whole text into
 * steps_, so a malformed line fails before any step has run. Poll then runs steps in order until
 * one has to wait, and the next call resumes at that step. Run returns false both for waiting and
 * for the end of the script; status_ tells them apart. started_ marks whether the current step has
 * set its deadline, and untilTime_ and untilFrame_ are reused by each step that waits.
 */
#include "platform/engine/script_runner.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/engine/data_file.h"
#include "platform/engine/dump.h"
#include "platform/engine/engine.h"
#include "platform/engine/parsed_file.h"
#include "platform/engine/script_hooks.h"

namespace engine {

namespace {

// Words, with "double quotes" around a name that holds spaces.
bool Split(const std::string& line, std::vector<std::string>& out, std::string* why) {
  // A quote counts only at the start of a word: "a b" in quotes is one word, but ab"c d" splits
  // into ab"c and d". There is no escape for a quote inside a name, and an empty pair of quotes
  // gives an empty word.
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        *why = "unterminated quote";
        return false;
      }
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    out.push_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

// The whole word must be a finite number: "5s", "+5", "inf" and "nan" are all refused.
bool Number(const std::string& s, double& v) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, v);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

// Joins the words in [from, to) with single spaces. Names may thus be written without quotes
// unless they hold a run of several spaces.
std::string Join(const std::vector<std::string>& parts, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) out += (i > from ? " " : "") + parts[i];
  return out;
}

// Slack for rounding in summed frame times: ten steps of 0.1 add up to 0.9999999999999999, which
// would otherwise miss a deadline of 1 by a frame.
constexpr double kEps = 1e-9;
constexpr long long kMaxFrames = 1LL << 53;

}  // namespace

bool ScriptRunner::LoadFile(const std::string& path, std::string* error) {
  std::string text, err;
  if (!ReadTextFile(path, text, &err)) {
    if (error) *error = "script error: " + err;
    return false;
  }
  // The path doubles as the script's name in error messages.
  return LoadText(text, path, error);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& name, std::string* error) {
  // Position and status are reset so that one runner can load another script.
  name_ = name;
  steps_.clear();
  current_ = 0;
  started_ = false;
  status_ = Status::Running;
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of a step.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream in(std::string(text.starts_with(kByteOrderMark)
                                        ? std::string_view(text).substr(kByteOrderMark.size())
                                        : std::string_view(text)));
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::string why;
    if (!Parse(line, number, &why)) {
      // The message quotes the line without its comment and without surrounding blanks.
      std::string shown = line;
      while (!shown.empty() && std::isspace(static_cast<unsigned char>(shown.back())))
        shown.pop_back();
      error_ = "script error: " + name_ + ":" + std::to_string(number) + ": " +
               shown.substr(shown.find_first_not_of(" \t") == std::string::npos
                                ? 0
                                : shown.find_first_not_of(" \t")) +
               ": " + why;
      if (error) *error = error_;
      // Steps parsed before the bad line stay in the list, but Poll does nothing once the status
      // is Failed.
      status_ = Status::Failed;
      return false;
    }
  }
  return true;
}

bool ScriptRunner::Parse(const std::string& line, int number, std::string* why) {
  std::vector<std::string> w;
  if (!Split(line, w, why)) return false;
  // Blank and comment-only lines are valid and add no step.
  if (w.empty()) return true;
  Step s;
  s.line = number;
  s.text = Join(w, 0, w.size());
  s.verb = w[0];
  const size_t n = w.size();
  // Checks the argument count, which leaves out the verb itself, against lo to hi inclusive.
  auto needs = [&](size_t lo, size_t hi) {
    if (n - 1 >= lo && n - 1 <= hi) return true;
    *why = lo == hi ? "takes " + std::to_string(lo) + " argument" + (lo == 1 ? "" : "s")
                    : "takes " + std::to_string(lo) + " to " + std::to_string(hi) + " arguments";
    return false;
  };
  if (s.verb == "wait") {
    if (!needs(1, 1)) return false;
    // The comma expression stores the message first and then returns false; the same form is used
    // below.
    if (!Number(w[1], s.seconds) || s.seconds < 0) return *why = "expected seconds", false;
  } else if (s.verb == "frames") {
    double f;
    if (!needs(1, 1)) return false;
    // Past 2^53 a double no longer holds every whole number, and past 2^63 the count would not
    // fit at all: no script runs that long.
    if (!Number(w[1], f) || f < 0 || f != std::floor(f) || f > static_cast<double>(kMaxFrames))
      return *why = "expected a frame count from 0 to " + std::to_string(kMaxFrames), false;
    s.count = static_cast<long long>(f);
  } else if (s.verb == "until" || s.verb == "gone") {
    if (n < 2) return *why = "expected a name", false;
    // The time limit when the line gives none.
    s.seconds = 30;
    size_t nameEnd = n;
    double t;
    // A trailing number is the time limit, not part of the name: until Level 2 waits 2 seconds for
    // "Level", while until "Level 2" waits 30 seconds for "Level 2". A number standing alone is a
    // name.
    if (n >= 3 && Number(w[n - 1], t)) {
      if (t < 0) return *why = "expected seconds", false;
      s.seconds = t;
      nameEnd = n - 1;
    }
    s.args = {Join(w, 1, nameEnd)};
  } else if (s.verb == "click" || s.verb == "press" || s.verb == "release") {
    if (n < 2) return *why = "expected a name", false;
    s.args = {Join(w, 1, n)};
  } else if (s.verb == "key") {
    if (!needs(2, 2)) return false;
    if (w[1] != "down" && w[1] != "up" && w[1] != "tap")
      return *why = "expected down, up or tap", false;
    // Resolved while loading, so a misspelt key stops the script before it starts.
    s.key = KeyFromName(w[2]);
    if (s.key == KeyCode::None) return *why = "unknown key '" + w[2] + "'", false;
    s.args = {w[1]};
  } else if (s.verb == "axis") {
    if (!needs(2, 2)) return false;
    if (!Number(w[2], s.value)) return *why = "expected a value", false;
    s.args = {w[1]};
  } else if (s.verb == "dump" || s.verb == "screenshot") {
    if (n < 2) return *why = "expected a file", false;
    s.args = {Join(w, 1, n)};
  } else if (s.verb == "quit") {
    if (!needs(0, 0)) return false;
  } else {
    *why = "unknown step '" + s.verb + "'";
    return false;
  }
  steps_.push_back(std::move(s));
  return true;
}

// Returns false so that Run can return it directly; the Failed status is what keeps Poll from
// trying the step again.
bool ScriptRunner::Fail(const Step& s, const std::string& why) {
  error_ = "script error: " + name_ + ":" + std::to_string(s.line) + ": " + s.text + ": " + why;
  status_ = Status::Failed;
  return false;
}

// Steps that complete at once all run within the same call, and an empty script finishes on the
// first one. After the end, further calls only return the final status.
ScriptRunner::Status ScriptRunner::Poll() {
  while (status_ == Status::Running) {
    if (current_ >= steps_.size()) {
      status_ = Status::Finished;
      break;
    }
    Step& s = steps_[current_];
    if (!Run(s)) break;  // waiting, or failed
    ++current_;
    started_ = false;
  }
  return status_;
}

// True means the step is done and Poll may advance. False leaves current_ in place, so a waiting
// step is entered again with started_ already set.
bool ScriptRunner::Run(Step& s) {
  const TimeState& time = engine_.time();
  const bool first = !started_;
  started_ = true;
  if (s.verb == "wait") {
    // The clock starts when the step is reached, not when the script loads: wait 2 reached at 10.5
    // ends at 12.5.
    if (first) untilTime_ = time.unscaledTime + s.seconds;
    return time.unscaledTime + kEps >= untilTime_;
  }
  if (s.verb == "frames") {
    // With 3 frames to wait from frame 100, the step ends in frame 103; a count of 0 passes at
    // once.
    if (first) untilFrame_ = time.frameCount + s.count;
    return time.frameCount >= untilFrame_;
  }
  if (s.verb == "until" || s.verb == "gone") {
    if (first) untilTime_ = time.unscaledTime + s.seconds;
    bool present = FindActive(engine_, s.args[0]) != nullptr;
    // Presence ends an until and absence ends a gone. This is tested before the deadline, so even
    // a limit of 0 gets one look and a last-moment success still counts.
    if (present == (s.verb == "until")) return true;
    if (time.unscaledTime + kEps >= untilTime_) {
      // Stream formatting prints the limit as 30, where std::to_string would give 30.000000.
      std::ostringstream t;
      t << s.seconds;
      return Fail(s, (s.verb == "until" ? "no active object '" : "still an active object '") +
                         s.args[0] + "' after " + t.str() + " s");
    }
    return false;
  }
  if (s.verb == "click" || s.verb == "press" || s.verb == "release") {
    std::string why;
    bool clicked = false;
    // For a click the overlay is asked first. If it claims the name, its result is final and no
    // widget is tried; if not, the normal lookup follows.
    if (auto& overlay = engine_.scriptHooks().overlayClick;
        s.verb == "click" && overlay && overlay(s.args[0], &clicked, &why))
      return clicked || Fail(s, why);
    GameObject* go = FindWidget(engine_, s.args[0], &why);
    if (!go) return Fail(s, why);
    bool ok = s.verb == "click"   ? ClickWidget(*go, &why)
              : s.verb == "press" ? PressWidget(*go, &why)
                                  : ReleaseWidget(*go, &why);
    return ok || Fail(s, why);
  }
  if (s.verb == "key") {
    Input& input = engine_.input();
    // The key stays down across later steps until an up step, or the end of a tap, releases it.
    if (s.args[0] == "down") {
      input.SetKey(s.key, true);
      return true;
    }
    if (s.args[0] == "up") {
      input.SetKey(s.key, false);
      return true;
    }
    // tap: down for one frame, then up.
    if (first) {
      input.SetKey(s.key, true);
      // A tap in frame 50 returns false here and releases in frame 51. Polling again within frame
      // 50 does not shorten it.
      untilFrame_ = time.frameCount + 1;
      return false;
    }
    if (time.frameCount < untilFrame_) return false;
    input.SetKey(s.key, false);
    return true;
  }
  if (s.verb == "axis") {
    engine_.input().HoldAxis(s.args[0], static_cast<float>(s.value));
    return true;
  }
  if (s.verb == "dump") {
    std::string why;
    // Fail is evaluated only when the dump could not be written.
    return WriteDump(engine_, s.args[0], &why) || Fail(s, why);
  }
  if (s.verb == "screenshot") {
    std::string why;
    switch (TakeScreenshot(engine_, s.args[0], &why)) {
      case ScreenshotOutcome::kSaved:
        break;
      case ScreenshotOutcome::kNoRenderer:
        // A headless run of a window script still does everything else it asks for.
        engine_.log().Write(LogLevel::Warning, "script: screenshot skipped: " + why);
        break;
      case ScreenshotOutcome::kFailed:
        return Fail(s, why);
    }
    return true;
  }
  if (s.verb == "quit") {
    // Returning false with the status set makes Poll stop here, so steps after quit do not run.
    status_ = Status::Finished;
    return false;
  }
  // Parse refuses unknown verbs, so this is reached only by a verb that was added there but not
  // here.
  return Fail(s, "unknown step");
}

}  // namespace engine
