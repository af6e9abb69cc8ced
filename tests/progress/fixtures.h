/*
 * Reads whole files as bytes, with fixture names resolved in the progress folder below
 * VH_FIXTURES_DIR.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace game::testing {

inline std::string FixturePath(const std::string& name) {
  return std::string(VH_FIXTURES_DIR) + "/progress/" + name;
}

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> Fixture(const std::string& name) {
  return ReadFile(FixturePath(name));
}

}  // namespace game::testing
