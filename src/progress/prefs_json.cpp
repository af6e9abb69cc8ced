/*
 * Turns a Prefs record into JSON and back. Writing builds an ordered value that PrefsToJson prints
 * as text; reading goes from text through PrefsFromJson to PrefsFromJsonValue, which checks every
 * field. The reader is strict: an unknown key, a missing key or a value of the wrong type or range
 * rejects the whole record. Its helpers report trouble by throwing BadJson, which
 * PrefsFromJsonValue turns into an error string and an empty result. A new field has to be added
 * to the writer, the reader and kPrefsFieldNames together, or written records will no longer read
 * back.
 */
#include "progress/prefs_json.h"

#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using nlohmann::ordered_json;

const char* KindName(DateTimeKind kind) {
  switch (kind) {
    case DateTimeKind::Utc:
      return "utc";
    case DateTimeKind::Local:
      return "local";
    default:
      return "unspecified";
  }
}

ordered_json Date(DateTime d) {
  ordered_json j;
  j["ticks"] = d.Ticks();
  j["kind"] = KindName(d.Kind());
  return j;
}

// An absent array becomes null and an empty one becomes [], so the two stay distinct when read
// back.
template <class T>
ordered_json ArrayJson(const Array<T>& a) {
  if (!a) return nullptr;
  ordered_json j = ordered_json::array();
  // Iterating a vector<bool> may yield a proxy object; the cast makes it a plain bool, so JSON
  // gets true or false.
  for (auto v : *a) j.push_back(static_cast<T>(v));
  return j;
}

using nlohmann::json;

// Not derived from std::exception, so a handler for that type won't catch it. The helpers that
// throw it must run inside the try block of PrefsFromJsonValue.
struct BadJson {
  std::string what;
};

// Callers rely on this not returning: Get dereferences its iterator right after the check, and
// ReadDate would otherwise go on with kind unset.
[[noreturn]] void Bad(const std::string& what) {
  throw BadJson{what};
}

// The result refers into j and lives only as long as j does.
const json& Get(const json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) Bad(where + ": missing \"" + key + "\"");
  return *it;
}

// Finds surplus keys only; missing ones come to light later, when Get asks for them. It also makes
// sure that j is an object before its keys are read.
void OnlyKeys(const json& j, std::span<const std::string_view> keys, const std::string& where) {
  if (!j.is_object()) Bad(where + ": not an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (std::string_view k : keys) known = known || it.key() == k;
    if (!known) Bad(where + ": unknown key \"" + it.key() + "\"");
  }
}

bool ReadBool(const json& j, const std::string& where) {
  if (!j.is_boolean()) Bad(where + ": not true or false");
  return j.get<bool>();
}

// A number written as 2.0 is a floating-point value in JSON terms here and is refused.
int32_t ReadInt(const json& j, const std::string& where) {
  if (!j.is_number_integer()) Bad(where + ": not an integer");
  // The parser stores non-negative integers as unsigned. Reading 18446744073709551615 as int64_t
  // would give -1 and pass the range test, so large values are compared unsigned first.
  if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() > INT32_MAX) Bad(where + ": outside the 32-bit range");
  } else {
    const int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) Bad(where + ": outside the 32-bit range");
  }
  return static_cast<int32_t>(j.get<int64_t>());
}

DateTime ReadDate(const json& j, const std::string& where) {
  static constexpr std::string_view kDateKeys[] = {"ticks", "kind"};
  OnlyKeys(j, kDateKeys, where);
  const json& t = Get(j, "ticks", where);
  // The sign is tested before the unsigned read, and kMaxTicks itself is still accepted.
  if (!t.is_number_integer() || (!t.is_number_unsigned() && t.get<int64_t>() < 0) ||
      t.get<uint64_t>() > static_cast<uint64_t>(DateTime::kMaxTicks))
    Bad(where + ".ticks: not a tick count from 0 to " + std::to_string(DateTime::kMaxTicks));
  const json& k = Get(j, "kind", where);
  DateTimeKind kind;
  // Comparing with a value that is not a string gives false, so a number or null ends in the error
  // branch without a type check of its own. Case matters: "UTC" is refused.
  if (k == "local")
    kind = DateTimeKind::Local;
  else if (k == "utc")
    kind = DateTimeKind::Utc;
  else if (k == "unspecified")
    kind = DateTimeKind::Unspecified;
  else
    Bad(where + ".kind: not \"local\", \"utc\" or \"unspecified\"");
  return DateTime(t.get<int64_t>(), kind);
}

// Null gives an absent array, [] a present but empty one. Each element gets its own path for
// messages, and nested calls extend it, as in "gameMode[1].levelStars[0]: not an integer".
template <class T, class F>
Array<T> ReadArray(const json& j, const std::string& where, F element) {
  if (j.is_null()) return std::nullopt;
  if (!j.is_array()) Bad(where + ": not an array or null");
  std::vector<T> out;
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i)
    out.push_back(element(j[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

}  // namespace

std::string PrefsToJson(const Prefs& p) {
  return PrefsToJsonValue(p).dump(2) + "\n";
}

// ordered_json keeps insertion order, so the order of these assignments is the order of the
// output. The reader looks keys up by name and accepts them in any order.
ordered_json PrefsToJsonValue(const Prefs& p) {
  ordered_json j;
  j["gameAudio"] = p.GameAudio();
  j["gameMusic"] = p.GameMusic();
  j["goldCoins"] = p.GoldCoins();
  j["highScore"] = p.HighScore();
  j["difficulty"] = p.Difficulty();
  j["analytic_GameRunCount"] = p.Analytic_GameRunCount();
  j["lastSelectedPlayerObj"] = p.LastSelectedPlayerObj();
  j["lastSelectedMode"] = p.LastSelectedMode();
  j["lastSelectedLevel"] = p.LastSelectedLevel();
  j["fbLoggedIn"] = p.FbLoggedIn();
  j["firstRun"] = p.FirstRun();
  j["tutorialShowed"] = p.TutorialShowed();
  j["appRated"] = p.AppRated();
  j["mode2Unlocked"] = p.Mode2Unlocked();
  j["isSteerControl"] = p.IsSteerControl();
  if (p.GameMode()) {
    ordered_json modes = ordered_json::array();
    for (const auto& m : *p.GameMode()) {
      if (!m) {
        // An absent entry is written as null rather than skipped, which keeps the later entries at
        // their index.
        modes.push_back(nullptr);
        continue;
      }
      ordered_json mode;
      mode["levelUnlocked"] = ArrayJson(m->LevelUnlocked());
      mode["levelStars"] = ArrayJson(m->LevelStars());
      modes.push_back(std::move(mode));
    }
    j["gameMode"] = std::move(modes);
  } else {
    j["gameMode"] = nullptr;
  }
  j["playerObjectBought"] = ArrayJson(p.PlayerObjectBought());
  j["firstTimeOpenTime"] = Date(p.FirstTimeOpenTime());
  j["lastNotificationFireTime"] = Date(p.LastNotificationFireTime());
  j["lastClaimedRewardTime"] = Date(p.LastClaimedRewardTime());
  j["rewardDay"] = p.RewardDay();
  return j;
}

std::optional<Prefs> PrefsFromJson(const std::string& text, std::string& error) {
  // The last argument turns parse exceptions off; bad text comes back as a discarded value
  // instead.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  return PrefsFromJsonValue(j, error);
}

// Fills a local record and returns it only when every field has passed, so a failure never exposes
// a half-read one. Only the first problem found is reported, and error is left untouched on
// success.
std::optional<Prefs> PrefsFromJsonValue(const json& j, std::string& error) {
  try {
    OnlyKeys(j, kPrefsFieldNames, "record");
    Prefs p;
    // A missing key is reported against "record", a bad value against the key itself: record:
    // missing "goldCoins", but goldCoins: not an integer.
    auto b = [&](const char* k) { return ReadBool(Get(j, k, "record"), k); };
    auto i = [&](const char* k) { return ReadInt(Get(j, k, "record"), k); };
    auto d = [&](const char* k) { return ReadDate(Get(j, k, "record"), k); };
    auto bools = [](const json& e, const std::string& w) { return ReadBool(e, w); };
    auto ints = [](const json& e, const std::string& w) { return ReadInt(e, w); };
    p.GameAudio() = b("gameAudio");
    p.GameMusic() = b("gameMusic");
    p.GoldCoins() = i("goldCoins");
    p.HighScore() = i("highScore");
    p.Difficulty() = i("difficulty");
    p.Analytic_GameRunCount() = i("analytic_GameRunCount");
    p.LastSelectedPlayerObj() = i("lastSelectedPlayerObj");
    p.LastSelectedMode() = i("lastSelectedMode");
    p.LastSelectedLevel() = i("lastSelectedLevel");
    p.FbLoggedIn() = b("fbLoggedIn");
    p.FirstRun() = b("firstRun");
    p.TutorialShowed() = b("tutorialShowed");
    p.AppRated() = b("appRated");
    p.Mode2Unlocked() = b("mode2Unlocked");
    p.IsSteerControl() = b("isSteerControl");
    p.GameMode() = ReadArray<std::optional<GameMode>>(
        Get(j, "gameMode", "record"), "gameMode",
        [&](const json& e, const std::string& w) -> std::optional<GameMode> {
          // Must come before OnlyKeys, which would reject null as not an object.
          if (e.is_null()) return std::nullopt;
          static constexpr std::string_view kModeKeys[] = {"levelUnlocked", "levelStars"};
          OnlyKeys(e, kModeKeys, w);
          GameMode m;
          m.LevelUnlocked() =
              ReadArray<bool>(Get(e, "levelUnlocked", w), w + ".levelUnlocked", bools);
          m.LevelStars() = ReadArray<int32_t>(Get(e, "levelStars", w), w + ".levelStars", ints);
          return m;
        });
    // The key has to be there even when the player has no such array; its value is then null.
    p.PlayerObjectBought() =
        ReadArray<bool>(Get(j, "playerObjectBought", "record"), "playerObjectBought", bools);
    p.FirstTimeOpenTime() = d("firstTimeOpenTime");
    p.LastNotificationFireTime() = d("lastNotificationFireTime");
    p.LastClaimedRewardTime() = d("lastClaimedRewardTime");
    p.RewardDay() = i("rewardDay");
    return p;
  } catch (const BadJson& bad) {
    error = bad.what;
    return std::nullopt;
  }
}

}  // namespace game
