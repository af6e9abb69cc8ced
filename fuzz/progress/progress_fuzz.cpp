// The progress file reader against arbitrary bytes: it must return a record or an error with an
// offset inside the input, and whatever it returns must encode and decode again unchanged. The
// direct way for our own streams and the general reader must agree on every input.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "progress/prefs_codec.h"

namespace {

// The direct way may refuse what the general reader takes (it then hands over), never the reverse,
// and what both take they must read alike.
void CheckBothWays(std::span<const uint8_t> bytes, const std::optional<game::Prefs>& general) {
  game::Prefs direct;
  if (game::DecodeOwnLayout(bytes, direct) && (!general || !(direct == *general))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  game::nrbf::DecodeError error;
  const auto general = game::DecodePrefsGeneral(input, error);
  CheckBothWays(input, general);
  const auto prefs = game::DecodePrefs(input, error);
  if (prefs.has_value() != general.has_value() || (prefs && !(*prefs == *general))) std::abort();
  if (!prefs) {
    if (error.offset > size || error.reason.empty()) std::abort();
    return 0;
  }
  const auto bytes = game::EncodePrefs(*prefs);
  const auto again = game::DecodePrefsGeneral(bytes, error);
  CheckBothWays(bytes, again);
  if (!again || game::EncodePrefs(*again) != bytes) std::abort();
  game::Prefs direct;
  if (!game::DecodeOwnLayout(bytes, direct)) std::abort();  // our own stream takes the direct way
  return 0;
}
