#pragma once

// The exact shape of the progress stream our writer emits. The writer builds it from these
// pieces and the decoder's fast path recognises it by them, so the two cannot drift apart.

#include <cstdint>
#include <span>

#include "progress/nrbf_format.h"

namespace game::prefs_layout {

inline constexpr int32_t kRootId = 1;
inline constexpr int32_t kLibraryId = 2;

/// The serialization header: root 1, header id -1, version 1.0.
inline constexpr uint8_t kHeader[] = {0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff,
                                      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

/// A Prefs member in file order with its member type and additional information.
struct Member {
  const char* name;
  nrbf::BinaryType binary;
  nrbf::PrimitiveType primitive;  // for Primitive and PrimitiveArray
};
inline constexpr Member kPrefsMembers[] = {
    {"gameAudio", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Boolean},
    {"gameMusic", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Boolean},
    {"goldCoins", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32},
    {"highScore", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32},
    {"difficulty", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32},
    {"analytic_GameRunCount", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32},
    {"lastSelectedPlayerObj", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32},
    {"lastSelectedMode", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32},
    {"lastSelectedLevel", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32},
    {"fbLoggedIn", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Boolean},
    {"firstRun", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Boolean},
    {"tutorialShowed", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Boolean},
    {"appRated", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Boolean},
    {"mode2Unlocked", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Boolean},
    {"isSteerControl", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Boolean},
    {"gameMode", nrbf::BinaryType::Class, nrbf::PrimitiveType::None},
    {"playerObjectBought", nrbf::BinaryType::PrimitiveArray, nrbf::PrimitiveType::Boolean},
    {"firstTimeOpenTime", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::DateTime},
    {"lastNotificationFireTime", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::DateTime},
    {"lastClaimedRewardTime", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::DateTime},
    {"rewardDay", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32},
};

/// The Prefs class record after its record kind and object id: name, members, their types and
/// additional information, library id.
std::span<const uint8_t> PrefsClassTail();
/// The same for the first GameMode record (levelUnlocked as Boolean[], levelStars as Int32[]).
std::span<const uint8_t> GameModeClassTail();
/// The element type of the gameMode array after its lengths: class GameMode of the library.
std::span<const uint8_t> GameModeElementType();

}  // namespace game::prefs_layout
