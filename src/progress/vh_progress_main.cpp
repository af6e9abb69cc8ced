// vh-progress: inspect and write progress files.
//   vh-progress print FILE   decode FILE and print the record as JSON
//   vh-progress write FILE   read that JSON from standard input and write FILE as the game saves it

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/atomic_file.h"
#include "platform/engine/file_read.h"
#include "progress/prefs_codec.h"
#include "progress/prefs_json.h"
#include "progress/progress_store.h"

namespace {

int Usage() {
  std::cerr << "usage: vh-progress print FILE\n"
               "       vh-progress write FILE < record.json\n";
  return 2;
}

int Print(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (engine::FileReadResult read =
          engine::ReadRegularFile(path, bytes, game::kMaxProgressFileBytes);
      !read) {
    std::cerr << "vh-progress: " << read.error << "\n";
    return 1;
  }
  game::nrbf::DecodeError error;
  const auto prefs = game::DecodePrefs(bytes, error);
  if (!prefs) {
    std::cerr << "vh-progress: " << path << ": " << error.ToString() << "\n";
    return 1;
  }
  std::cout << game::PrefsToJson(*prefs);
  return 0;
}

int Write(const std::string& path) {
  std::ostringstream text;
  text << std::cin.rdbuf();
  std::string error;
  const auto prefs = game::PrefsFromJson(text.str(), error);
  if (!prefs) {
    std::cerr << "vh-progress: standard input: " << error << "\n";
    return 1;
  }
  const std::vector<uint8_t> bytes = game::EncodePrefs(*prefs);
  if (!engine::WriteFileAtomically(path, bytes, error)) {
    std::cerr << "vh-progress: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string command = argv[1];
  if (command == "print") return Print(argv[2]);
  if (command == "write") return Write(argv[2]);
  return Usage();
}
