// Fetching the online configuration and its promotion pictures from a loopback server: what
// replaces the configuration in use, what keeps it, and the picture chain that ends at the first
// failed download.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online_world.h"

namespace {

using onlinetest::OnlineWorld;
using onlinetest::Picture;
using vhtest::Reply;
using vhtest::SeenRequest;

// Has to equal the identifier the engine reports for the app, or GetMyAppGameData finds no entry
// in these configurations.
constexpr const char* kApp = "com.vornhallow.game";

/// The configuration in use before a fetch.
game::ServerPrefs OldConfiguration() {
  game::ServerPrefs p;
  auto mine = std::make_shared<game::GameData>();
  mine->appBundle = kApp;
  mine->cpIndex = 1;
  p.gameData.push_back(mine);
  // Width 9 marks the old picture, so a test can recognise it after a fetch.
  p.cpData.push_back({"com.example.old", "https://old.example/app", Picture(9), ""});
  return p;
}

// The paths requested, in the order the server lists them. Comparing the whole list also shows
// that nothing further was asked for.
std::vector<std::string> Targets(const vhtest::LocalHttpServer& server) {
  std::vector<std::string> out;
  for (const SeenRequest& r : server.Requests()) out.push_back(r.target);
  return out;
}

// Only GetOnlineData is started here. Once the new configuration is in place, it goes on to the
// pictures by itself, beginning with the first promotion.
TEST(OnlineFetch, FetchedConfigurationReplacesTheOneInUseAndPicturesFollowOneByOne) {
  OnlineWorld o;
  // The pictures are 1, 2 and 3 pixels wide, so the width tells which download ended up in which
  // promotion.
  const std::string png1 = onlinetest::PngBytes(1, o.w.dataDir());
  const std::string png2 = onlinetest::PngBytes(2, o.w.dataDir());
  const std::string png3 = onlinetest::PngBytes(3, o.w.dataDir());
  const std::string config = R"({
    "gameData": [{"appBundle": "com.vornhallow.game", "cpIndex": 2, "showCpAtPositions": [1, 3],
                  "showBAds": false, "addedLater": {"any": "thing"}}],
    "cpData": [
      {"appBundle": "a", "appLink": "https://a.example", "texturePath": ")" +
                             o.server.Url("/pic/a") + R"("},
      {"appBundle": "b", "appLink": "https://b.example", "texturePath": ")" +
                             o.server.Url("/pic/b") + R"("},
      {"appBundle": "c", "appLink": "https://c.example", "texturePath": ")" +
                             o.server.Url("/pic/c") + R"("}]})";
  o.server.SetHandler([&](const SeenRequest& r) -> Reply {
    if (r.target == "/config") return {200, config};
    if (r.target == "/pic/a") return {200, png1};
    if (r.target == "/pic/b") return {200, png2};
    if (r.target == "/pic/c") return {200, png3};
    return {404, ""};
  });
  o.db->serverPrefs = OldConfiguration();
  // Looked up before the fetch on purpose: the DB keeps the entry it finds, and the end of the
  // test depends on that.
  const std::shared_ptr<game::GameData> cached = o.db->GetMyAppGameData();
  ASSERT_NE(cached, nullptr);

  game::Constants::serverPrefsLink = o.server.Url("/config");
  o.db->StartCoroutine(o.db->GetOnlineData(game::Constants::serverPrefsLink));
  o.Settle();

  const game::ServerPrefs& now = o.db->serverPrefs;
  ASSERT_EQ(now.gameData.size(), 1u);
  const game::GameData& fetched = *now.gameData[0];
  EXPECT_EQ(fetched.cpIndex, 2);
  EXPECT_EQ(fetched.showCpAtPositions, (std::vector<int>{1, 3}));
  EXPECT_FALSE(fetched.showBAds);
  EXPECT_TRUE(fetched.showIAds);          // missing: as constructed
  EXPECT_EQ(fetched.showAdDelay, 60.0f);  // missing: as constructed
  ASSERT_EQ(now.cpData.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(now.cpData[i].tex, nullptr) << i;
    EXPECT_EQ(now.cpData[i].tex->width, i + 1) << i;
    // Four bytes per pixel and two rows: the third picture has 3 * 2 * 4 = 24 bytes.
    EXPECT_EQ(now.cpData[i].tex->rgba.size(), static_cast<size_t>((i + 1) * 2 * 4)) << i;
  }
  EXPECT_EQ(now.cpData[1].appLink, "https://b.example");
  EXPECT_EQ(Targets(o.server), (std::vector<std::string>{"/config", "/pic/a", "/pic/b", "/pic/c"}));
  // This app's entry was found before the fetch and stays the one in use.
  EXPECT_EQ(o.db->GetMyAppGameData(), cached);
  // The fetched entry for this app says 2, so the 1 shows that the old object was neither replaced
  // nor written over.
  EXPECT_EQ(cached->cpIndex, 1);
  EXPECT_TRUE(o.w.HasNoErrors());
}

// What decides is whether the body reads as a configuration, not the HTTP status: a 500 with a
// readable body replaces the one in use. A body that does not read is dropped without a log line,
// while a failed transfer writes one.
TEST(OnlineFetch, OnlyAResponseThatReadsAsAConfigurationReplacesTheOneInUse) {
  // Lives as long as the table, because one row's address contains its port.
  vhtest::RefusingPort refusing;
  // Readable as a configuration, since unknown keys such as "pad" are skipped. Only the size of
  // the body, over 8192 bytes, can be the reason for refusing it.
  const std::string big =
      R"({"gameData": [], "cpData": [], "pad": ")" + std::string(8 << 10, 'x') + R"("})";
  struct Case {
    const char* name;
    Reply reply;
    std::string link;  // empty: the server's /config
    bool replaced;
    bool errorLine;  // "Error: " and the network's reason
  };
  const Case cases[] = {
      {"HTTP 500 with a configuration",
       {500, R"({"gameData": [{"appBundle": "x"}]})"},
       "",
       true,
       false},
      {"empty object", {200, "{}"}, "", true, false},
      {"not JSON", {200, "<html>busy</html>"}, "", false, false},
      {"wrong type", {200, R"({"gameData": {"appBundle": "x"}})"}, "", false, false},
      {"wrong element type", {200, R"({"cpData": [{"appLink": 7}]})"}, "", false, false},
      {"refused connection",
       {},
       "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/c",
       false,
       true},
      {"no address set", {}, "-", false, true},
      {"not http", {}, "file:///etc/hostname", false, true},
      {"slow", {.hang = true}, "", false, true},
      {"oversized", {200, big}, "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineWorld o;
    o.server.SetHandler([&](const SeenRequest&) { return c.reply; });
    o.db->serverPrefs = OldConfiguration();
    // Holding the entry itself lets the checks below tell a kept configuration from an equal new
    // one.
    const auto oldEntry = o.db->serverPrefs.gameData[0];
    // An empty link in the table already means the server's own address, so "-" is what selects an
    // empty address.
    game::Constants::serverPrefsLink = c.link.empty()  ? o.server.Url("/config")
                                       : c.link == "-" ? ""
                                                       : c.link;
    const size_t linesBefore = o.w.log().size();

    o.db->StartCoroutine(o.db->GetOnlineData(game::Constants::serverPrefsLink));
    o.Settle();

    const game::ServerPrefs& now = o.db->serverPrefs;
    if (c.replaced) {
      // The empty object leaves no entries at all, hence the null. Either way the old promotion
      // must be gone too: the new configuration replaces the old one whole and is not merged into
      // it.
      EXPECT_NE(now.gameData.empty() ? nullptr : now.gameData[0], oldEntry);
      EXPECT_TRUE(now.cpData.empty());
    } else {
      ASSERT_EQ(now.gameData.size(), 1u);
      EXPECT_EQ(now.gameData[0], oldEntry);
      ASSERT_EQ(now.cpData.size(), 1u);
      EXPECT_EQ(now.cpData[0].tex->width, 9);
    }
    EXPECT_EQ(o.InfoLines("Error: "), c.errorLine ? 1 : 0);
    // Everything else is silent: no line beyond the one error line.
    EXPECT_EQ(o.w.log().size(), linesBefore + (c.errorLine ? 1 : 0));
  }
}

// Each finished picture starts the download of the next, so a failure at the second means the
// third is never requested. Promotions not reached keep the very picture objects they had.
TEST(OnlineFetch, AFailedPictureEndsTheChainAndTheRestKeepWhatTheyHad) {
  // These 20480 bytes are no picture either, but a body that merely fails to decode would let the
  // chain go on. That it ends here shows that the size stopped the transfer.
  const std::string big(20 << 10, 'p');
  struct Case {
    const char* name;
    Reply second;
    const char* line;  // the error text written for the second picture
  };
  const Case cases[] = {
      {"HTTP 404", {404, "gone"}, "HTTP 404"},
      {"oversized", {200, big}, ""},
      {"slow", {.hang = true}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnlineWorld o;
    const std::string png = onlinetest::PngBytes(4, o.w.dataDir());
    o.server.SetHandler([&](const SeenRequest& r) -> Reply {
      if (r.target == "/pic/0") return {200, png};
      if (r.target == "/pic/1") return c.second;
      return {200, png};
    });
    std::vector<std::shared_ptr<engine::Texture2D>> had;
    for (int i = 0; i < 3; ++i) {
      had.push_back(Picture(100 + i));
      o.db->serverPrefs.cpData.push_back(
          {"app" + std::to_string(i), "", had.back(), o.server.Url("/pic/" + std::to_string(i))});
    }
    const size_t linesBefore = o.w.log().size();

    o.db->StartCoroutine(o.db->GetCrossPromotionTexture(0));
    o.Settle();

    const auto& list = o.db->serverPrefs.cpData;
    // The first download had already succeeded, and the later failure does not undo it.
    ASSERT_NE(list[0].tex, had[0]);
    EXPECT_EQ(list[0].tex->width, 4);
    EXPECT_EQ(list[1].tex, had[1]);
    EXPECT_EQ(list[2].tex, had[2]);
    EXPECT_EQ(Targets(o.server), (std::vector<std::string>{"/pic/0", "/pic/1"}));
    ASSERT_EQ(o.w.log().size(), linesBefore + 1);
    // The wording is compared only where the row gives one; for the others it is enough that
    // exactly one line was written.
    if (*c.line) {
      EXPECT_EQ(o.w.log().back().text, c.line);
    }
  }
}

// The counterpart of the test above: here the transfer succeeds and only the content is unusable,
// so the chain carries on to the next promotion.
TEST(OnlineFetch, APictureThatDoesNotDecodeIsNotUsedAndTheNextOneIsStillFetched) {
  for (const char* kind : {"not a picture", "too large"}) {
    SCOPED_TRACE(kind);
    OnlineWorld o;
    const std::string png = onlinetest::PngBytes(5, o.w.dataDir());
    // A real PNG, refused for its width of 4097 pixels, whereas the other bad body is no picture
    // at all.
    const std::string huge = onlinetest::PngBytes(4097, o.w.dataDir());
    const std::string bad = std::string(kind) == "too large" ? huge : "GIF? no, just text";
    o.server.SetHandler([&](const SeenRequest& r) -> Reply {
      return {200, r.target == "/pic/0" ? bad : png};
    });
    const auto had = Picture(100);
    o.db->serverPrefs.cpData.push_back({"a", "", had, o.server.Url("/pic/0")});
    // Starts without a picture, so any texture found here later must come from the second
    // download.
    o.db->serverPrefs.cpData.push_back({"b", "", nullptr, o.server.Url("/pic/1")});

    o.db->StartCoroutine(o.db->GetCrossPromotionTexture(0));
    o.Settle();

    // The unusable download leaves the earlier picture in place and does not clear it.
    EXPECT_EQ(o.db->serverPrefs.cpData[0].tex, had);
    ASSERT_NE(o.db->serverPrefs.cpData[1].tex, nullptr);
    EXPECT_EQ(o.db->serverPrefs.cpData[1].tex->width, 5);
    // The log line names the address, which tells which promotion was affected.
    EXPECT_TRUE(o.w.HasLine("The promotion picture " + o.server.Url("/pic/0") + " was not used"));
  }
}

}  // namespace
