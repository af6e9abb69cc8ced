// The progress file reader against arbitrary bytes: it must return a record or an error with an
// offset inside the input, and whatever it returns must encode and decode again unchanged.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "progress/prefs_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::nrbf::DecodeError error;
  const auto prefs = game::DecodePrefs(std::span<const uint8_t>(data, size), error);
  if (!prefs) {
    if (error.offset > size || error.reason.empty()) std::abort();
    return 0;
  }
  const auto bytes = game::EncodePrefs(*prefs);
  const auto again = game::DecodePrefs(bytes, error);
  if (!again || game::EncodePrefs(*again) != bytes) std::abort();
  return 0;
}
