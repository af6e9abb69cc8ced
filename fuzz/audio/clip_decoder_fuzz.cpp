// libFuzzer entry: any bytes through the WAV parser and the Ogg reader. Neither may crash, read
// out of bounds or hand back a clip whose sample count does not fit its channel count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/audio/ogg_decoder.h"
#include "platform/audio/wav_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (const auto& result :
       {engine::audio::DecodeWav(bytes, "fuzz"), engine::audio::DecodeOgg(bytes, "fuzz")}) {
    if (result.clip &&
        (result.clip->channels <= 0 || result.clip->samples.size() % result.clip->channels != 0)) {
      std::abort();
    }
    if (!result.clip && result.error.empty()) std::abort();
  }
  return 0;
}
