/*
 * Turns the bytes of a progress file into a Prefs record. DecodePrefs first lets DecodeOwnLayout
 * read straight into the result; when that returns false, DecodePrefsGeneral has nrbf::Parse build
 * an object graph, which a Mapper then walks from its root. MapPrefs matches members by name and
 * passes the known ones to MapField, which checks declared and stored types before writing through
 * the Prefs accessors. The first mismatch fills the caller's DecodeError and ends the mapping.
 */
#include "progress/nrbf_graph.h"
#include "progress/prefs_codec.h"

namespace game {
namespace {

using nrbf::BinaryType;
using nrbf::DecodeError;
using nrbf::Graph;
using nrbf::MemberType;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;

// The order must match kPrefsFieldNames entry for entry, because FieldNamed casts an index in that
// table straight to a Field. `unknown` stays last, one past the final name.
enum class Field : uint8_t {
  gameAudio,
  gameMusic,
  goldCoins,
  highScore,
  difficulty,
  analytic_GameRunCount,
  lastSelectedPlayerObj,
  lastSelectedMode,
  lastSelectedLevel,
  fbLoggedIn,
  firstRun,
  tutorialShowed,
  appRated,
  mode2Unlocked,
  isSteerControl,
  gameMode,
  playerObjectBought,
  firstTimeOpenTime,
  lastNotificationFireTime,
  lastClaimedRewardTime,
  rewardDay,
  unknown
};

constexpr const auto& kFieldNames = kPrefsFieldNames;

// Members usually come in file order, so the expected position is tried first.
Field FieldNamed(std::string_view name, size_t hint) {
  // If a stream leaves out goldCoins, highScore arrives at position 2, where the table has
  // goldCoins; the hint then misses and the scan below finds index 3.
  if (hint < std::size(kFieldNames) && kFieldNames[hint] == name) return static_cast<Field>(hint);
  for (size_t i = 0; i < std::size(kFieldNames); ++i)
    if (kFieldNames[i] == name) return static_cast<Field>(i);
  return Field::unknown;
}

// Copies one parsed graph into a Prefs. It keeps references to the graph and the error, so both
// must outlive it, and its budget is meant for a single MapPrefs call.
class Mapper {
 public:
  Mapper(const Graph& g, size_t inputSize, DecodeError& error)
      : g_(g), error_(error), budget_(2 * inputSize + 64) {}

  bool MapPrefs(Prefs& p) {
    // Root() is dereferenced unchecked: the graph must come from a Parse that succeeded.
    const Object& root = *g_.Root();
    if (root.kind != Object::Kind::Class || g_.ClassOf(root).name != "Prefs")
      return Fail(root.offset, "the root object is a " + nrbf::TypeName(g_, root) + ", not Prefs");
    const nrbf::ClassInfo& info = g_.ClassOf(root);
    // One bit per known Field. A repeated known member is an error, while unknown names are
    // skipped before this test and may repeat.
    uint32_t seen = 0;
    const auto names = g_.MemberNames(info);
    const auto types = g_.MemberTypes(info);
    const auto values = g_.ValuesOf(root);
    for (size_t i = 0; i < names.size(); ++i) {
      const Field f = FieldNamed(names[i], i);
      if (f == Field::unknown) continue;  // a member of another version: read, then dropped
      // goldCoins, index 2, gives bit 4. The highest known index is 20, so 32 bits suffice; more
      // than 32 fields would need a wider mask.
      const uint32_t bit = 1u << static_cast<unsigned>(f);
      if (seen & bit)
        return Fail(root.offset, "member " + std::string(names[i]) + " appears twice");
      seen |= bit;
      if (!MapField(p, f, names[i], types[i], values[i])) return false;
    }
    return true;
  }

 private:
  // Returns false so that a caller can record the reason and leave in one statement.
  bool Fail(size_t offset, std::string reason) {
    error_.offset = offset;
    error_.reason = std::move(reason);
    return false;
  }

  bool Mismatch(std::string_view name, const Value& v, const char* expected) {
    return Fail(v.offset, "member " + std::string(name) + " does not hold a " + expected);
  }

  // A primitive member as declared, or boxed in a member declared as object.
  bool Primitive(std::string_view name, const MemberType& t, const Value& v, PrimitiveType want,
                 uint64_t& bits) {
    // There is no conversion between primitive types: an Int32 member stored as another integer
    // type is a mismatch, even if its value would fit.
    const bool declaredOk = (t.binary == BinaryType::Primitive && t.primitive == want) ||
                            t.binary == BinaryType::Object;
    if (!declaredOk || v.kind != Value::Kind::Primitive || v.primitive != want)
      return Mismatch(name, v, nrbf::PrimitiveName(want));
    bits = v.bits;
    return true;
  }

  // Charges n array elements, whatever their size, to the budget. A 40-byte input starts with 2 *
  // 40 + 64 = 144; an array of 100 leaves 44, and a further one of 50 is refused. Comparing before
  // subtracting keeps the unsigned budget from wrapping.
  bool Take(uint64_t n, size_t offset) {
    if (n > budget_)
      return Fail(offset, "the arrays would take more memory than a file of this size justifies");
    budget_ -= n;
    return true;
  }

  // Reference to an object of type `typeName`, or null. Declared type must be `declared` or object.
  bool Target(std::string_view name, const MemberType& t, const Value& v, BinaryType declared,
              std::string_view typeName, const Object*& out) {
    // A true result with `out` still null means the member holds null, so callers must test the
    // pointer before using it.
    out = nullptr;
    const bool declaredOk = t.binary == declared || t.binary == BinaryType::Object;
    if (!declaredOk) return Mismatch(name, v, std::string(typeName).c_str());
    if (v.kind == Value::Kind::Null) return true;
    if (v.kind != Value::Kind::Reference) return Mismatch(name, v, std::string(typeName).c_str());
    out = g_.Find(v.ref);  // the reader has checked that it exists
    // The declared type may be plain object, so the shape of the object itself decides.
    if (!IsArrayOf(*out, typeName)) return Mismatch(name, v, std::string(typeName).c_str());
    return true;
  }

  // The three array types of the record, checked by shape rather than by spelling out the name.
  bool IsArrayOf(const Object& o, std::string_view typeName) const {
    if (!o.IsSingleDimension()) return false;
    if (typeName == "GameMode[]")
      return o.kind == Object::Kind::Array &&
             (o.element.binary == BinaryType::Class ||
              o.element.binary == BinaryType::SystemClass) &&
             o.element.className == "GameMode";
    // Every name other than the two tested is taken as Int32, so a further array type needs its
    // own case here.
    const PrimitiveType want =
        typeName == "System.Boolean[]" ? PrimitiveType::Boolean : PrimitiveType::Int32;
    return o.kind == Object::Kind::PrimitiveArray && o.element.primitive == want;
  }

  bool BoolArray(std::string_view name, const MemberType& t, const Value& v, Array<bool>& out) {
    const Object* a;
    if (!Target(name, t, v, BinaryType::PrimitiveArray, "System.Boolean[]", a)) return false;
    if (a == nullptr) {
      out.reset();
      return true;
    }
    // Charged before the copy, so an oversized array is refused before memory is taken for it.
    if (!Take(a->length, v.offset)) return false;
    out.emplace(a->raw.begin(), a->raw.end());  // any byte but 0 reads as true
    return true;
  }

  bool IntArray(std::string_view name, const MemberType& t, const Value& v, Array<int32_t>& out) {
    const Object* a;
    if (!Target(name, t, v, BinaryType::PrimitiveArray, "System.Int32[]", a)) return false;
    if (a == nullptr) {
      out.reset();
      return true;
    }
    if (!Take(a->length, v.offset)) return false;
    out.emplace(a->length);
    const uint8_t* b = a->raw.data();
    for (auto& x : *out) {
      // Four little-endian bytes per element: 2C 01 00 00 gives 300. Widening to uint32_t first
      // keeps the shift by 24 out of signed arithmetic.
      x = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                               uint32_t{b[3]} << 24);
      b += 4;
    }
    return true;
  }

  // Fills a freshly constructed mode. Other member names are ignored, and an array the stream
  // lacks stays as the constructor left it.
  bool MapGameMode(const Object& o, game::GameMode& mode) {
    const nrbf::ClassInfo& info = g_.ClassOf(o);
    bool unlockedSeen = false, starsSeen = false;
    const auto names = g_.MemberNames(info);
    const auto types = g_.MemberTypes(info);
    const auto values = g_.ValuesOf(o);
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string_view name = names[i];
      if (name == "levelUnlocked") {
        if (unlockedSeen) return Fail(o.offset, "member levelUnlocked appears twice");
        unlockedSeen = true;
        if (!BoolArray(name, types[i], values[i], mode.LevelUnlocked())) return false;
      } else if (name == "levelStars") {
        if (starsSeen) return Fail(o.offset, "member levelStars appears twice");
        starsSeen = true;
        if (!IntArray(name, types[i], values[i], mode.LevelStars())) return false;
      }
    }
    return true;
  }

  bool Modes(std::string_view name, const MemberType& t, const Value& v,
             Array<std::optional<game::GameMode>>& out) {
    // Target compares only the kind of declared type, so the class name declared for the member is
    // checked here.
    if (t.binary == BinaryType::Class && t.className != "GameMode[]")
      return Mismatch(name, v, "GameMode[]");
    const Object* a;
    if (!Target(name, t, v, BinaryType::Class, "GameMode[]", a)) return false;
    if (a == nullptr) {
      out.reset();
      return true;
    }
    if (!a->IsSingleDimension()) return Mismatch(name, v, "GameMode[]");
    // The length counts null entries too. A run of them is a single value in the graph, so the
    // length can far exceed the number of values stored.
    if (!Take(a->length, v.offset)) return false;
    out.emplace();
    out->reserve(a->length);
    for (const Value& e : g_.ValuesOf(*a)) {
      if (e.kind == Value::Kind::Null) {
        // One null value stands for e.count empty entries: after one mode, a run of 4 grows the
        // list from 1 to 5.
        out->resize(out->size() + e.count);
        continue;
      }
      const Object* m = e.kind == Value::Kind::Reference ? g_.Find(e.ref) : nullptr;
      if (m == nullptr || m->kind != Object::Kind::Class || g_.ClassOf(*m).name != "GameMode")
        return Fail(e.offset, "an entry of gameMode is not a GameMode");
      // Adds an empty entry, constructs a mode in it and maps into that. Two entries that refer to
      // the same object each get their own copy, and their arrays are charged to the budget each
      // time.
      if (!MapGameMode(*m, out->emplace_back().emplace())) return false;
    }
    return true;
  }

  bool MapField(Prefs& p, Field f, std::string_view name, const MemberType& t, const Value& v) {
    uint64_t bits = 0;
    auto boolean = [&](bool& field) {
      if (!Primitive(name, t, v, PrimitiveType::Boolean, bits)) return false;
      field = bits != 0;
      return true;
    };
    auto integer = [&](int32_t& field) {
      if (!Primitive(name, t, v, PrimitiveType::Int32, bits)) return false;
      // Keeps the low 32 bits and reads them as signed, so FFFFFFFF becomes -1.
      field = static_cast<int32_t>(static_cast<uint32_t>(bits));
      return true;
    };
    auto date = [&](DateTime& field) {
      if (!Primitive(name, t, v, PrimitiveType::DateTime, bits)) return false;
      if (!DateTime::FromBinaryRaw(bits, field))
        return Fail(v.offset, "member " + std::string(name) + " holds a date past the year 9999");
      return true;
    };
    // The helpers above bind the member's name, type and value, so each case only picks the
    // accessor. A new Field needs a case here as well as its name in the table.
    switch (f) {
      case Field::gameAudio:
        return boolean(p.GameAudio());
      case Field::gameMusic:
        return boolean(p.GameMusic());
      case Field::goldCoins:
        return integer(p.GoldCoins());
      case Field::highScore:
        return integer(p.HighScore());
      case Field::difficulty:
        return integer(p.Difficulty());
      case Field::analytic_GameRunCount:
        return integer(p.Analytic_GameRunCount());
      case Field::lastSelectedPlayerObj:
        return integer(p.LastSelectedPlayerObj());
      case Field::lastSelectedMode:
        return integer(p.LastSelectedMode());
      case Field::lastSelectedLevel:
        return integer(p.LastSelectedLevel());
      case Field::fbLoggedIn:
        return boolean(p.FbLoggedIn());
      case Field::firstRun:
        return boolean(p.FirstRun());
      case Field::tutorialShowed:
        return boolean(p.TutorialShowed());
      case Field::appRated:
        return boolean(p.AppRated());
      case Field::mode2Unlocked:
        return boolean(p.Mode2Unlocked());
      case Field::isSteerControl:
        return boolean(p.IsSteerControl());
      case Field::gameMode:
        return Modes(name, t, v, p.GameMode());
      case Field::playerObjectBought:
        return BoolArray(name, t, v, p.PlayerObjectBought());
      case Field::firstTimeOpenTime:
        return date(p.FirstTimeOpenTime());
      case Field::lastNotificationFireTime:
        return date(p.LastNotificationFireTime());
      case Field::lastClaimedRewardTime:
        return date(p.LastClaimedRewardTime());
      case Field::rewardDay:
        return integer(p.RewardDay());
      case Field::unknown:
        return true;
    }
    return true;
  }

  const Graph& g_;
  DecodeError& error_;
  // Elements still allowed, shared by the top-level arrays and those inside every GameMode.
  uint64_t budget_;
};

// A record whose stream lacks a member keeps that member's zero value, not the constructed one.
Prefs ZeroPrefs() {
  Prefs p;
  // These are the members that Prefs initialises to true. Another member with a non-zero
  // initialiser has to be cleared here too.
  p.GameAudio() = false;
  p.GameMusic() = false;
  p.FirstRun() = false;
  return p;
}

}  // namespace

std::optional<Prefs> DecodePrefsGeneral(std::span<const uint8_t> bytes, DecodeError& error) {
  // Kept from one decode to the next so that a steady stream of saves allocates only the record.
  thread_local Graph graph;
  if (!nrbf::Parse(bytes, graph, error)) return std::nullopt;
  Prefs p = ZeroPrefs();
  // MapPrefs may stop halfway, so the partly filled record is dropped and only a complete one is
  // returned.
  if (!Mapper(graph, bytes.size(), error).MapPrefs(p)) return std::nullopt;
  return p;
}

bool DecodePrefs(std::span<const uint8_t> bytes, Prefs& out, DecodeError& error) {
  // Our own files take the direct way; anything else (another writer, an earlier version, damage)
  // the general reader, which also words every error.
  if (DecodeOwnLayout(bytes, out)) return true;
  // The direct attempt may have left `out` partly written. The general reader builds a separate
  // record that replaces it whole, so nothing of that attempt remains after success; if both fail,
  // `out` must not be used.
  std::optional<Prefs> p = DecodePrefsGeneral(bytes, error);
  if (!p) return false;
  out = std::move(*p);
  return true;
}

std::optional<Prefs> DecodePrefs(std::span<const uint8_t> bytes, DecodeError& error) {
  // A local record keeps the unspecified values of a failed decode away from the caller.
  Prefs p;
  if (!DecodePrefs(bytes, p, error)) return std::nullopt;
  return p;
}

}  // namespace game
