// The cross-promotion panel on the game's own template over the real start scene: which entry
// each panel shows, how closing moves the shared index, the tap on the picture, and the lists
// the panel cannot promote from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/constants.h"
#include "cross_promotion_world.h"
#include "menus/cross_promotion_listner.h"
#include "platform/engine/application.h"
#include "platform/ui/image.h"

namespace {

using menustest::Picture;

constexpr const char* kOwn = "own";  // stands for the running app's identifier in the tables

class CrossPromotion : public ::testing::Test {
 protected:
  /// Puts a promotion list in use (each entry with a picture of width 10 + its index) and this
  /// app's entry at `cpIndex`.
  void Configure(const std::vector<std::string>& bundles, int cpIndex) {
    game::ServerPrefs p;
    auto mine = std::make_shared<game::GameData>();
    mine->appBundle = s.Me();
    mine->cpIndex = cpIndex;
    p.gameData.push_back(mine);
    for (size_t i = 0; i < bundles.size(); ++i) {
      const std::string bundle = bundles[i] == kOwn ? s.Me() : bundles[i];
      p.cpData.push_back({bundle, "https://store.example/" + bundle, Picture(10 + int(i)), ""});
    }
    s.db->serverPrefs = p;
    s.db->mygameData = mine;
  }
  int StoredIndex() { return s.db->GetMyAppGameData()->cpIndex; }
  /// Opens a panel and lets it start; nullptr when it closed itself at once.
  game::CrossPromotionListner* Open() {
    s.gm->Instantiate_CrossPromotionListner();
    s.w.StepFrames(1);
    engine::GameObject* go = s.w.Find("CrossPromotion");
    return go ? go->GetComponent<game::CrossPromotionListner>() : nullptr;
  }
  /// The index of the entry whose picture `panel` shows.
  static int Shown(game::CrossPromotionListner* panel) {
    const auto& tex = panel->promotionTexture->texture;
    return tex ? tex->width - 10 : -1;
  }

  menustest::StartSceneWorld s;
};

TEST_F(CrossPromotion, EachCloseMovesOnToTheNextAppAndSkipsOurOwn) {
  struct Case {
    const char* name;
    std::vector<std::string> bundles;
    int start;
    std::vector<int> shown;  // entry shown by each panel in turn; -1: closed at once, unseen
    int finalIndex;
  };
  const Case cases[] = {
      {"A, B, C from 2: after the last comes 1", {"a", "b", "c"}, 2, {2, 1, 2, 1}, 2},
      {"A, own, C from 0", {"a", kOwn, "c"}, 0, {0, 2, 2}, 2},
      {"own, A from 0", {kOwn, "a"}, 0, {1, 1}, 1},
      {"one entry", {"a"}, 0, {0, 0, 0}, 0},
      // A walk over the entries it can reach (1 onwards) that finds only our own app would
      // never end; the index stays and the panel shows nothing of ours.
      {"A, own from 1", {"a", kOwn}, 1, {-1, -1}, 1},
      {"A, own from 0", {"a", kOwn}, 0, {0, 0}, 0},
      {"A, own, own from 0", {"a", kOwn, kOwn}, 0, {0, 0}, 0},
      {"own alone", {kOwn}, 0, {-1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Configure(c.bundles, c.start);
    for (size_t k = 0; k < c.shown.size(); ++k) {
      SCOPED_TRACE("panel " + std::to_string(k));
      game::CrossPromotionListner* panel = Open();
      if (c.shown[k] < 0) {
        EXPECT_EQ(panel, nullptr);
        continue;
      }
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->CpIndex(), c.shown[k]);
      EXPECT_EQ(Shown(panel), c.shown[k]);
      EXPECT_TRUE(s.w.Click("Close"));
      s.w.StepFrames(1);
      EXPECT_EQ(s.w.Find("CrossPromotion"), nullptr);
    }
    EXPECT_EQ(StoredIndex(), c.finalIndex);
  }
  EXPECT_TRUE(s.w.HasNoErrors());
}

TEST_F(CrossPromotion, TappingThePictureOpensItsStoreLinkAndMovesTheIndexOnce) {
  Configure({"a", "b", "c"}, 0);
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(s.w.Click("Picture"));
  s.w.StepFrames(1);
  EXPECT_EQ(s.w.engine().app().openedUrls(), std::vector<std::string>{"https://store.example/a"});
  EXPECT_EQ(s.w.Find("CrossPromotion"), nullptr);
  EXPECT_EQ(StoredIndex(), 1);
}

TEST_F(CrossPromotion, AnEntryWithoutAPictureClosesAtOnceAndTheIndexMovesOn) {
  Configure({"a", "b", "c"}, 0);
  s.db->serverPrefs.cpData[0].tex = nullptr;
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(StoredIndex(), 1);
  game::CrossPromotionListner* next = Open();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Shown(next), 1);
}

TEST_F(CrossPromotion, StaysOnScreenThroughASceneChange) {
  Configure({"a", "b"}, 0);
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(s.w.LoadScene(game::Constants::sceneIndex_Menu));
  s.w.StepFrames(1);
  ASSERT_NE(s.w.Find("CrossPromotion"), nullptr);
  EXPECT_TRUE(s.w.Click("Close"));
  s.w.StepFrames(1);
  EXPECT_EQ(s.w.Find("CrossPromotion"), nullptr);
  EXPECT_EQ(StoredIndex(), 1);
}

TEST_F(CrossPromotion, WithoutThisAppsEntryOrAnEntryAtItsIndexThePanelGoesAndTheIndexStays) {
  // The shipped configuration: this app's entry and nothing to promote.
  ASSERT_NE(s.db->GetMyAppGameData(), nullptr);
  EXPECT_EQ(s.db->GetMyAppGameData()->appBundle, s.Me());
  EXPECT_TRUE(s.db->serverPrefs.cpData.empty());
  EXPECT_TRUE(game::Constants::serverPrefsLink.empty());
  EXPECT_EQ(Open(), nullptr);
  EXPECT_TRUE(s.w.HasLine("The promotion list holds no entry 0"));

  Configure({"a", "b"}, 5);
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(StoredIndex(), 5);

  Configure({"a", "b"}, 0);
  s.db->mygameData = nullptr;
  s.db->serverPrefs.gameData[0]->appBundle = "com.someone.else";
  s.w.ClearLog();
  EXPECT_EQ(Open(), nullptr);
  EXPECT_TRUE(s.w.HasLine("The online configuration has no entry for " + s.Me()));
}

}  // namespace
