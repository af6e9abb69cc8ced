#pragma once

// The progress file's encoding: a Prefs record as an MS-NRBF object stream.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "progress/nrbf_format.h"
#include "progress/prefs.h"

namespace game {

/// The library name our builds write: the display name of the game's code module.
inline constexpr std::string_view kDefaultLibraryName =
    "Vornhallow, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Encodes `prefs` as the exact stream the progress file holds: header, library, the Prefs record,
/// every object it refers to breadth-first in order of first reference, message end.
std::vector<uint8_t> EncodePrefs(const Prefs& prefs,
                                 std::string_view libraryName = kDefaultLibraryName);
/// The same, appending to `out` (cleared first) so a caller can reuse its buffer.
void EncodePrefs(const Prefs& prefs, std::string_view libraryName, std::vector<uint8_t>& out);

/// Decodes a stream whose root is a Prefs record. Members are matched by name; unknown ones are
/// dropped and missing ones take the zero value of their type. Returns nothing and fills `error`
/// when the bytes are not such a stream.
std::optional<Prefs> DecodePrefs(std::span<const uint8_t> bytes, nrbf::DecodeError& error);
/// The same into `out`, reusing the storage of its arrays, so that decoding a stream of saves
/// allocates nothing once the arrays have their size. On failure `out` holds unspecified values.
bool DecodePrefs(std::span<const uint8_t> bytes, Prefs& out, nrbf::DecodeError& error);

/// The two ways behind DecodePrefs, apart so that tests and the fuzzer can hold them to each
/// other. The fast one reads only the exact stream EncodePrefs writes (any library name) straight
/// into `out`, and returns false for anything else, `out` then unspecified ...
bool DecodeOwnLayout(std::span<const uint8_t> bytes, Prefs& out);
/// ... and the general one builds the object graph of any stream and maps it by member names.
std::optional<Prefs> DecodePrefsGeneral(std::span<const uint8_t> bytes, nrbf::DecodeError& error);

}  // namespace game
