/*
 * Appends integers, type tags and strings to a byte vector that the caller owns and that must
 * outlive the Writer. Each call adds its bytes at the end, so the order of the calls is the layout
 * of the stream.
 */
#pragma once

// Little-endian building blocks of an MS-NRBF stream.

#include <cstdint>
#include <string_view>
#include <vector>

#include "progress/nrbf_format.h"

namespace game::nrbf {

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

  void U8(uint8_t v) { out_.push_back(v); }
  void Record(RecordType t) { U8(static_cast<uint8_t>(t)); }
  void Type(BinaryType t) { U8(static_cast<uint8_t>(t)); }
  void Type(PrimitiveType t) { U8(static_cast<uint8_t>(t)); }
  void I32(int32_t v) {
    // Splitting the unsigned form keeps negative values exact: -2 is stored as FE FF FF FF.
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    out_.insert(out_.end(), b, b + 4);
  }
  void U64(uint64_t v) {
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    out_.insert(out_.end(), b, b + 8);
  }
  /// Length-prefixed UTF-8 with the 7-bit variable-length prefix.
  void String(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      // A length of 300 goes out as AC 02: the low seven bits with the continuation bit set, then
      // the rest.
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }

 private:
  std::vector<uint8_t>& out_;
};

}  // namespace game::nrbf
