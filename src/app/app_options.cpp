/*
 * Turns the command line into AppOptions and refuses bad input before the game boots.
 * ParseAppOptions walks argv once from left to right and writes each option into the struct as it
 * meets it, so a repeated option replaces the earlier value; checks that involve two options wait
 * until the walk is over. CheckDirectStartRange is a later step, for when the content's level and
 * mode counts are known. Both return -1 to go on, and since 0 also means stop, a caller has to
 * test for >= 0.
 */
#include <charconv>
#include <cstring>
#include <ostream>
#include <string>

#include "app/app_main.h"

namespace game {

namespace {

// Succeeds only when from_chars uses up the whole string: "60" passes, while "", " 60", "+60",
// "60x" and a value too large for T fail. On trailing text such as "60x", v has already been set
// to 60 when this returns false.
template <class T>
bool ParseNumber(const char* s, T& v) {
  const char* end = s + std::strlen(s);
  auto r = std::from_chars(s, end, v);
  return r.ec == std::errc() && r.ptr == end;
}

// "1280x720"; each side 64..16384 so a typo cannot ask for an absurd window.
bool ParseSize(const char* s, int& w, int& h) {
  // Splits at the first 'x'. "1280x720x2" leaves "720x2" on the right, which ParseNumber then
  // refuses.
  const char* x = std::strchr(s, 'x');
  if (!x) return false;
  std::string left(s, x), right(x + 1);
  // Parsed into locals, so w and h keep their old values unless both sides pass.
  int a = 0, b = 0;
  if (!ParseNumber(left.c_str(), a) || !ParseNumber(right.c_str(), b)) return false;
  if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
  w = a;
  h = b;
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: vornhallow [options]\n"
         "  --headless        no window and no sound card, on a simulated clock\n"
         "  --fps N           simulated frames per second (default 60)\n"
         "  --frames N        stop after N frames\n"
         "  --seed N          seed of the random numbers\n"
         "  --script FILE     run the steps of FILE (see docs/script.md)\n"
         "  --windowed        in a window (the default)\n"
         "  --fullscreen      desktop fullscreen (F11 or Alt+Enter switch)\n"
         "  --size WxH        window size in screen coordinates (default 1280x720)\n"
         "  --level N         start straight in level N (from 0), skipping the menus\n"
         "  --mode M          the game mode of --level (default 0)\n"
         "  --record FILE     write each finished level run's input track to FILE\n"
         "  --replay FILE     play the input track in FILE in its level (with its seed);\n"
         "                    headless, one line on how it ended, then quit\n"
         "  --autopilot       the autopilot drives the level of --level (and --mode);\n"
         "                    headless, one line on how it went, then quit\n"
         "  --data-dir DIR    data folder (default: $XDG_DATA_HOME/vornhallow); given, it also\n"
         "                    holds settings.json (default: $XDG_CONFIG_HOME/vornhallow)\n"
         "  --assets DIR      assets folder (default: found beside the game, else\n"
         "                    $VORNHALLOW_ASSETS)\n"
         "  --verbose         also print debug lines\n"
         "  --quiet           print only warnings and errors\n"
         "  --help            this text\n"
         "  --version         the game's version\n";
}

// Names are matched whole and a value is its own argument, so "--fps=30" is an unknown option. It
// stops at the first problem, or at --help or --version, without looking at later arguments; what
// was read up to then stays in o.
int ParseAppOptions(int argc, char** argv, AppOptions& o, std::ostream& out, std::ostream& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Advances the loop's own i, so the value is not read again as an option. It takes the next
    // argument whatever it looks like, which is how the -1 of "--frames -1" reaches the range
    // check below.
    auto value = [&](const char** v) {
      if (i + 1 >= argc) {
        err << "vornhallow: " << a << " needs a value\n";
        return false;
      }
      *v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      out << UsageText();
      return 0;
    } else if (a == "--version") {
      out << "vornhallow " VH_VERSION "\n";
      return 0;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fps") {
      if (!value(&v)) return 1;
      // Written as a negated range so that "nan", which from_chars accepts, is refused too:
      // comparisons with NaN are false. "inf" fails the upper bound.
      if (!ParseNumber(v, o.fps) || !(o.fps > 0 && o.fps <= 10000)) {
        err << "vornhallow: --fps expects a number of frames per second, got '" << v << "'\n";
        return 1;
      }
    } else if (a == "--frames") {
      if (!value(&v)) return 1;
      // -1 means no limit only as the default; typed, it is refused. 0 is accepted.
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        err << "vornhallow: --frames expects a frame count, got '" << v << "'\n";
        return 1;
      }
    } else if (a == "--seed") {
      if (!value(&v)) return 1;
      if (!ParseNumber(v, o.seed)) {
        err << "vornhallow: --seed expects a number, got '" << v << "'\n";
        return 1;
      }
    } else if (a == "--verbose") {
      o.verbosity = LogVerbosity::Verbose;
    } else if (a == "--quiet") {
      o.verbosity = LogVerbosity::Quiet;
    } else if (a == "--windowed") {
      // Shares one flag with --fullscreen, so the last of the two wins.
      o.fullscreen = false;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--size") {
      if (!value(&v)) return 1;
      if (!ParseSize(v, o.width, o.height)) {
        err << "vornhallow: --size expects WIDTHxHEIGHT (e.g. 1280x720), got '" << v << "'\n";
        return 1;
      }
    } else if (a == "--level") {
      if (!value(&v)) return 1;
      if (!ParseNumber(v, o.level) || o.level < 0) {
        err << "vornhallow: --level expects a level number from 0, got '" << v << "'\n";
        return 1;
      }
    } else if (a == "--mode") {
      if (!value(&v)) return 1;
      if (!ParseNumber(v, o.mode) || o.mode < 0) {
        err << "vornhallow: --mode expects a mode number from 0, got '" << v << "'\n";
        return 1;
      }
    } else if (a == "--script") {
      if (!value(&v)) return 1;
      o.script = v;
    } else if (a == "--record") {
      if (!value(&v)) return 1;
      o.recordPath = v;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--replay") {
      if (!value(&v)) return 1;
      o.replayPath = v;
    } else if (a == "--data-dir") {
      if (!value(&v)) return 1;
      o.dataDir = v;
    } else if (a == "--assets") {
      if (!value(&v)) return 1;
      o.assetsDir = v;
    } else {
      err << "vornhallow: unknown option '" << a << "'\n" << UsageText();
      return 1;
    }
  }
  // Checked after the loop so --autopilot and --level may come in either order. A typed level is
  // never negative, so below 0 means none was given.
  if (o.autopilot && o.level < 0) {
    err << "vornhallow: --autopilot needs --level N\n";
    return 1;
  }
  if (o.autopilot && !o.replayPath.empty()) {
    err << "vornhallow: --autopilot and --replay both want to drive; give one\n";
    return 1;
  }
  return -1;
}

int CheckDirectStartRange(const AppOptions& o, int levelCount, int modeCount, std::ostream& err) {
  // Count 3 with "level" gives "the game has 3 levels (0 to 2)", 1 gives "the game has 1 level (0
  // to 0)" and 0 gives "the game has no levels".
  auto range = [](int count, const char* what) {
    return count <= 0 ? std::string("the game has no ") + what + "s"
                      : "the game has " + std::to_string(count) + " " + what +
                            (count == 1 ? "" : "s") + " (0 to " + std::to_string(count - 1) + ")";
  };
  // With 5 levels, 4 passes and 5 is refused. -1, no direct start, passes.
  if (o.level >= 0 && o.level >= levelCount) {
    err << "vornhallow: --level " << o.level
        << " is past the last level: " << range(levelCount, "level") << "\n";
    return 1;
  }
  // Mode 0 is also the default, so when there are no modes it is an error only together with a
  // level; a plain start must still get through. A mode above 0 is checked even without --level.
  if (o.mode >= modeCount && (o.mode > 0 || o.level >= 0)) {
    err << "vornhallow: --mode " << o.mode << " is past the last mode: " << range(modeCount, "mode")
        << "\n";
    return 1;
  }
  return -1;
}

}  // namespace game
