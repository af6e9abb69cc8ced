#include "level/fail_reason.h"

#include <cctype>
#include <vector>

namespace game {

namespace {

// Words of a name: "ParkedFarLeft" -> Parked, Far, Left; "Cone3" -> Cone; "lane_end" -> lane, end.
std::vector<std::string> Words(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalpha(u)) {
      flush();
      continue;
    }
    if (std::isupper(u) && !word.empty() && std::islower(static_cast<unsigned char>(word.back())))
      flush();
    word += static_cast<char>(std::tolower(u));
  }
  flush();
  return words;
}

bool IsPlaceWord(const std::string& w) {
  if (w.size() == 1) return true;  // the levels' short marks: "ConeR3", "KerbW0", "HedgeN"
  for (const char* p : {"left", "right", "ahead", "far", "near", "front", "rear", "top", "bottom",
                        "inner", "outer", "north", "south", "east", "west"})
    if (w == p) return true;
  return false;
}

// What a player calls the things the levels are built from.
std::string Noun(const std::string& w) {
  if (w == "parked" || w == "car" || w == "vehicle") return "parked car";
  if (w == "arm") return "barrier";
  return w;
}

}  // namespace

std::string HitReason(std::string_view obstacleName) {
  std::vector<std::string> words = Words(obstacleName);
  std::string thing;
  for (const std::string& w : words) {
    if (IsPlaceWord(w)) continue;
    std::string n = Noun(w);
    if (n == "parked car") {
      thing = n;  // "ParkedCarLeft" is one parked car, not a "parked car car"
      break;
    }
    thing += (thing.empty() ? "" : " ") + n;
  }
  // A name of place words only ("Left") still says something.
  if (thing.empty())
    for (const std::string& w : words) thing += (thing.empty() ? "" : " ") + w;
  if (thing.empty()) return "You hit an obstacle";
  return "You hit the " + thing;
}

}  // namespace game
