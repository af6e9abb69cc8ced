// The online configuration's records: this app's entry, the promotion positions, the
// availability check, and how JSON text reads into a configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online_world.h"

namespace {

using onlinetest::OnlineWorld;

// Fields not set here keep their constructed values. The entry is shared, so tests can tell by
// pointer whether the very same object is still in use.
std::shared_ptr<game::GameData> Entry(const std::string& bundle, int cpIndex) {
  auto e = std::make_shared<game::GameData>();
  e->appBundle = bundle;
  e->cpIndex = cpIndex;
  return e;
}

// The lookup searches until it has found an entry once; from then on it returns that object,
// whatever the configuration holds later.
TEST(OnlineConfig, ThisAppsEntryIsTheLastMatchAndStaysOnceFound) {
  OnlineWorld o;
  const std::string me = o.w.engine().app().identifier();
  auto& list = o.db->serverPrefs.gameData;
  list = {Entry("com.other.app", 0), Entry("COM.VORNHALLOW.GAME", 5)};
  EXPECT_EQ(o.db->GetMyAppGameData(), nullptr);  // exact, case-sensitive

  // Nothing matched, so nothing was kept: a later look finds the entry added since.
  list.push_back(Entry(me, 1));
  list.push_back(Entry("com.other.app", 2));
  list.push_back(Entry(me, 3));
  const auto found = o.db->GetMyAppGameData();
  ASSERT_NE(found, nullptr);
  // Entries 2 and 4 both carry this app's identifier, and the later one wins.
  EXPECT_EQ(found, list[4]);

  // The new list has a matching entry with cpIndex 7, yet the one found earlier is still returned.
  // It stays alive through its shared pointer although the list has dropped it.
  o.db->serverPrefs = {};
  o.db->serverPrefs.gameData = {Entry(me, 7)};
  EXPECT_EQ(o.db->GetMyAppGameData(), found);
}

// A position counts if it occurs anywhere in the list, so an empty list never matches. The
// configuration counts as available only when both of its lists have at least one entry.
TEST(OnlineConfig, PromotionPositionsAndAvailability) {
  struct Positions {
    std::vector<int> at;
    int value;
    bool expected;
  };
  for (const Positions& c : {Positions{{1, 3, 5}, 3, true}, Positions{{}, 3, false},
                             Positions{{1, 5}, 3, false}, Positions{{3}, 3, true}}) {
    game::GameData d;
    d.showCpAtPositions = c.at;
    EXPECT_EQ(d.IsCrossPromotionAdIndex(c.value), c.expected) << c.at.size();
  }

  OnlineWorld o;
  struct Sizes {
    int gameData, cpData;
    bool expected;
  };
  for (const Sizes& c : {Sizes{1, 1, true}, Sizes{1, 0, false}, Sizes{0, 1, false},
                         Sizes{0, 0, false}, Sizes{2, 3, true}}) {
    // One world serves all rows, so the lists of the previous row are cleared first.
    o.db->serverPrefs = {};
    for (int i = 0; i < c.gameData; ++i) o.db->serverPrefs.gameData.push_back(Entry("a", 0));
    o.db->serverPrefs.cpData.resize(static_cast<size_t>(c.cpData));
    EXPECT_EQ(o.db->isServerPrefAvailable(), c.expected) << c.gameData << " " << c.cpData;
  }
}

// Unknown keys such as "future" and "version" are passed over, and a missing key leaves the
// constructed value: the empty second entry still has a showAdDelay of 60.
TEST(OnlineConfig, JsonTextFillsSameNamedFieldsAndSkipsTheRest) {
  OnlineWorld o;  // the records are registered with the store
  game::ServerPrefs p;
  const std::string text = R"({
    "gameData": [{"appBundle": "com.vornhallow.game", "showAdDelay": 30, "cpIndex": 4.0,
                  "showCpAtPositions": [2], "future": [1, 2, {"x": null}]}, {}],
    "cpData": [{"appBundle": "a", "appLink": "https://a.example", "texturePath": "https://a/p.png",
                "tex": "Sprites/button"}],
    "version": 3})";
  ASSERT_EQ(game::ParseServerPrefs(text, p), "");
  ASSERT_EQ(p.gameData.size(), 2u);
  EXPECT_EQ(p.gameData[0]->showAdDelay, 30.0f);
  // A number written as 4.0 is whole and fits an int, while the 1.5 below is refused.
  EXPECT_EQ(p.gameData[0]->cpIndex, 4);
  EXPECT_EQ(p.gameData[0]->showCpAtPositions, std::vector<int>{2});
  EXPECT_EQ(p.gameData[1]->appBundle, "");
  EXPECT_EQ(p.gameData[1]->showAdDelay, 60.0f);
  EXPECT_TRUE(p.gameData[1]->showBAds);
  ASSERT_EQ(p.cpData.size(), 1u);
  EXPECT_EQ(p.cpData[0].texturePath, "https://a/p.png");
  EXPECT_EQ(p.cpData[0].tex, nullptr);  // a picture never comes from the text

  // Among these are a fault in the second promotion after a good first one, a number too large for
  // int, and a null entry, which is refused although an empty object is accepted.
  const char* broken[] = {
      "[]",
      "",
      R"({"gameData": [{"cpIndex": 1.5}]})",
      R"({"gameData": [{"showCpAtPositions": null}]})",
      R"({"gameData": [null]})",
      R"({"cpData": [{"appBundle": "a"}, {"appLink": false}]})",
      R"({"gameData": [{"showBAds": "yes"}]})",
      R"({"gameData": [{"cpIndex": 99999999999}]})",
      R"({"gameData": [)",
  };
  // The target starts with an entry of its own to show that a refused text changes nothing, even
  // if part of it could be read.
  for (const char* t : broken) {
    game::ServerPrefs kept;
    kept.gameData.push_back(Entry("kept", 1));
    EXPECT_NE(game::ParseServerPrefs(t, kept), "") << t;
    ASSERT_EQ(kept.gameData.size(), 1u) << t;
    EXPECT_EQ(kept.gameData[0]->appBundle, "kept") << t;
  }
}

}  // namespace
