/*
 * Builds the fixed byte sequences that describe the progress stream's classes, so that the writer
 * and the decoder's fast path share one source for them. Each builder runs on the first call of
 * its public function and fills a function-local static vector. The returned spans therefore stay
 * valid until the program exits.
 */
#include "progress/prefs_layout.h"

#include <vector>

#include "progress/nrbf_writer.h"

namespace game::prefs_layout {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;

std::vector<uint8_t> BuildPrefsTail() {
  std::vector<uint8_t> out;
  nrbf::Writer w(out);
  w.String("Prefs");
  w.I32(static_cast<int32_t>(std::size(kPrefsMembers)));
  for (const Member& m : kPrefsMembers) w.String(m.name);
  for (const Member& m : kPrefsMembers) w.Type(m.binary);
  // This information follows all the member types, in the same member order. A class member gives
  // its type name and library id, so gameMode adds "GameMode[]" and 2, while goldCoins adds only
  // Int32.
  for (const Member& m : kPrefsMembers) {
    if (m.binary == BinaryType::Class) {
      w.String("GameMode[]");
      w.I32(kLibraryId);
    } else {
      w.Type(m.primitive);
    }
  }
  w.I32(kLibraryId);
  return out;
}

std::vector<uint8_t> BuildGameModeTail() {
  std::vector<uint8_t> out;
  nrbf::Writer w(out);
  w.String("GameMode");
  w.I32(2);
  w.String("levelUnlocked");
  w.String("levelStars");
  w.Type(BinaryType::PrimitiveArray);
  w.Type(BinaryType::PrimitiveArray);
  w.Type(PrimitiveType::Boolean);
  w.Type(PrimitiveType::Int32);
  w.I32(kLibraryId);
  return out;
}

std::vector<uint8_t> BuildElementType() {
  std::vector<uint8_t> out;
  nrbf::Writer w(out);
  w.Type(BinaryType::Class);
  w.String("GameMode");
  w.I32(kLibraryId);
  return out;
}

}  // namespace

std::span<const uint8_t> PrefsClassTail() {
  static const std::vector<uint8_t> tail = BuildPrefsTail();
  return tail;
}

std::span<const uint8_t> GameModeClassTail() {
  static const std::vector<uint8_t> tail = BuildGameModeTail();
  return tail;
}

std::span<const uint8_t> GameModeElementType() {
  static const std::vector<uint8_t> type = BuildElementType();
  return type;
}

}  // namespace game::prefs_layout
