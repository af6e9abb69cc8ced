// Registers the progress store and its records in the engine's type registry, so that the start
// scene's file carries the default record as the "prefs" field of DB.

#include "platform/engine/registry.h"
#include "progress/db.h"
#include "progress/progress_field_codecs.h"

namespace game {
namespace codec {

// Returns an empty string on success and a message otherwise. The value is assigned only after
// both fields have passed, so a failed read leaves v as it was.
std::string ReadDateTime(const nlohmann::json& j, DateTime& v) {
  if (!j.is_object()) return engine::codec::Expected("an object {\"ticks\", \"kind\"}", j);
  // Unknown keys are refused first, so a misspelt "tick" is reported by its own name rather than
  // as missing ticks.
  for (auto& [key, value] : j.items())
    if (key != "ticks" && key != "kind") return "unknown field '" + key + "' of a date-time";
  const auto ticks = j.find("ticks");
  // The upper limit is compared as unsigned because JSON integers of 2^63 and above are held as
  // uint64 and would turn negative as int64. Floating-point numbers such as 5.0 are refused even
  // when whole. The test for end() has to come first, before the iterator is dereferenced.
  if (ticks == j.end() || !ticks->is_number_integer() ||
      (!ticks->is_number_unsigned() && ticks->get<int64_t>() < 0) ||
      ticks->get<uint64_t>() > static_cast<uint64_t>(DateTime::kMaxTicks))
    return "/ticks: expected a tick count from 0 to " + std::to_string(DateTime::kMaxTicks);
  // The match is exact, so "Local" is refused, and a number or null simply compares unequal to all
  // three texts and ends in the error.
  const auto kind = j.find("kind");
  DateTimeKind k;
  if (kind != j.end() && *kind == "local") {
    k = DateTimeKind::Local;
  } else if (kind != j.end() && *kind == "utc") {
    k = DateTimeKind::Utc;
  } else if (kind != j.end() && *kind == "unspecified") {
    k = DateTimeKind::Unspecified;
  } else {
    return "/kind: expected \"local\", \"utc\" or \"unspecified\"";
  }
  // The range check above guarantees that the count fits int64_t.
  v = DateTime(ticks->get<int64_t>(), k);
  return "";
}

// The three texts are the ones ReadDateTime accepts, so a written value reads back with the same
// kind. Anything other than Local or Utc is written as unspecified.
nlohmann::json WriteDateTime(DateTime v) {
  const char* kind = v.Kind() == DateTimeKind::Local ? "local"
                     : v.Kind() == DateTimeKind::Utc ? "utc"
                                                     : "unspecified";
  // nlohmann turns a list of pairs that each start with a string into an object, not an array,
  // giving for example {"kind": "utc", "ticks": 0}.
  return {{"ticks", v.Ticks()}, {"kind", kind}};
}

}  // namespace codec

namespace {

// Ties each JSON name to an accessor that returns a reference, which lets one function serve both
// reading and assigning. The Prefs names and their order match kPrefsMembers in prefs_layout.h, so
// a new or renamed field has to change in both places. The array, date-time and optional GameMode
// types get their codecs from progress_field_codecs.h.
void RegisterRecords(engine::Registry& r) {
  // Either array may be null in JSON, which ReadArray keeps as no array, distinct from an empty
  // one.
  r.Record<GameMode>("GameMode")
      .Property<Array<bool>>("levelUnlocked",
                             [](GameMode& m) -> Array<bool>& { return m.LevelUnlocked(); })
      .Property<Array<int32_t>>("levelStars",
                                [](GameMode& m) -> Array<int32_t>& { return m.LevelStars(); });

  // In file order.
  r.Record<Prefs>("Prefs")
      .Property<bool>("gameAudio", [](Prefs& p) -> bool& { return p.GameAudio(); })
      .Property<bool>("gameMusic", [](Prefs& p) -> bool& { return p.GameMusic(); })
      .Property<int32_t>("goldCoins", [](Prefs& p) -> int32_t& { return p.GoldCoins(); })
      .Property<int32_t>("highScore", [](Prefs& p) -> int32_t& { return p.HighScore(); })
      .Property<int32_t>("difficulty", [](Prefs& p) -> int32_t& { return p.Difficulty(); })
      .Property<int32_t>("analytic_GameRunCount",
                         [](Prefs& p) -> int32_t& { return p.Analytic_GameRunCount(); })
      .Property<int32_t>("lastSelectedPlayerObj",
                         [](Prefs& p) -> int32_t& { return p.LastSelectedPlayerObj(); })
      .Property<int32_t>("lastSelectedMode",
                         [](Prefs& p) -> int32_t& { return p.LastSelectedMode(); })
      .Property<int32_t>("lastSelectedLevel",
                         [](Prefs& p) -> int32_t& { return p.LastSelectedLevel(); })
      .Property<bool>("fbLoggedIn", [](Prefs& p) -> bool& { return p.FbLoggedIn(); })
      .Property<bool>("firstRun", [](Prefs& p) -> bool& { return p.FirstRun(); })
      .Property<bool>("tutorialShowed", [](Prefs& p) -> bool& { return p.TutorialShowed(); })
      .Property<bool>("appRated", [](Prefs& p) -> bool& { return p.AppRated(); })
      .Property<bool>("mode2Unlocked", [](Prefs& p) -> bool& { return p.Mode2Unlocked(); })
      .Property<bool>("isSteerControl", [](Prefs& p) -> bool& { return p.IsSteerControl(); })
      .Property<Array<std::optional<GameMode>>>(
          "gameMode", [](Prefs& p) -> Array<std::optional<GameMode>>& { return p.GameMode(); })
      .Property<Array<bool>>("playerObjectBought",
                             [](Prefs& p) -> Array<bool>& { return p.PlayerObjectBought(); })
      .Property<DateTime>("firstTimeOpenTime",
                          [](Prefs& p) -> DateTime& { return p.FirstTimeOpenTime(); })
      .Property<DateTime>("lastNotificationFireTime",
                          [](Prefs& p) -> DateTime& { return p.LastNotificationFireTime(); })
      .Property<DateTime>("lastClaimedRewardTime",
                          [](Prefs& p) -> DateTime& { return p.LastClaimedRewardTime(); })
      .Property<int32_t>("rewardDay", [](Prefs& p) -> int32_t& { return p.RewardDay(); });
}

}  // namespace

// No static initializer does this work, so the types are in the registry only after this has been
// called. The records are registered before DB, the component that holds one.
void RegisterProgressTypes() {
  engine::Registry& r = engine::Registry::Get();
  RegisterRecords(r);
  r.Component<DB>()
      .Field("prefs", &DB::prefs)
      .Method("Save_Binary_Prefs", &DB::Save_Binary_Prefs)
      .Method("Load_Binary_Prefs", &DB::Load_Binary_Prefs);
}

}  // namespace game
