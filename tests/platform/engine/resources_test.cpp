// Resources by path, template instances and copies of live objects.
#include <gtest/gtest.h>

#include "loader_world.h"

using namespace engine;
using loadertest::Calls;
using loadertest::LevelInfo;
using loadertest::Mood;
using loadertest::Panel;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  // The call list is reached without a world, so it outlives a single test. Emptying it here also
  // drops whatever building the `world` member recorded, which the exact counts and list
  // comparisons below rely on.
  void SetUp() override { Calls().clear(); }
  vhtest::HeadlessWorld world{loadertest::FixtureWorld()};
  Resources& res() { return world.engine().resources(); }
};

// Each case is one way a load can fail: no such file, the wrong type for the file, a value of the
// wrong JSON type, and text that does not parse. All of them must give an empty pointer and report
// just once.
TEST_F(ResourcesTest, MissingOrMistypedResourceGivesEmptyAndOneErrorLine) {
  struct Case {
    const char* path;
    std::function<bool()> load;
    const char* line;
  };
  const Case cases[] = {
      {"missing template", [&] { return !res().Load<Template>("Menues/Nothing"); },
       "Resources: no resource 'Menues/Nothing' (Template)"},
      {"missing data asset", [&] { return !res().Load<LevelInfo>("Fixtures/Level9"); },
       "Resources: no resource 'Fixtures/Level9' (LevelInfo)"},
      {"template asked as data asset", [&] { return !res().Load<LevelInfo>("Fixtures/Crate"); },
       "Resources: 'Fixtures/Crate' is not a LevelInfo"},
      {"malformed data asset", [&] { return !res().Load<LevelInfo>("Fixtures/BadLevel"); },
       "Resources/Fixtures/BadLevel.json: /settings/speed: expected a number, got string"},
      {"malformed template", [&] { return !res().Load<Template>("Fixtures/Broken"); },
       "Resources/Fixtures/Broken.json:4:"},
  };
  for (const Case& c : cases) {
    // Errors from the previous case would otherwise add to the count of one checked below.
    world.ClearLog();
    EXPECT_TRUE(c.load()) << c.path;
    // This has to be the fatal form, because the next checks index the first log line and there
    // may be none.
    ASSERT_EQ(world.log().size(), 1u) << c.path;
    EXPECT_EQ(world.log()[0].level, LogLevel::Error);
    EXPECT_NE(world.log()[0].text.find(c.line), std::string::npos)
        << c.path << ": " << world.log()[0].text;
  }
}

TEST_F(ResourcesTest, DataAssetReadsFieldsByNameAndIsLoadedOncePerPath) {
  auto level = res().Load<LevelInfo>("Fixtures/Level1");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->path, "Fixtures/Level1");
  EXPECT_EQ(level->name, "Level1");
  EXPECT_EQ(level->level, 1);
  EXPECT_EQ(level->title, "First");
  EXPECT_EQ(level->weather, Mood::Angry);
  EXPECT_FLOAT_EQ(level->settings.speed, 2.5f);
  EXPECT_EQ(level->settings.steps, (std::vector<int>{1, 2}));
  ASSERT_NE(level->next, nullptr) << "an asset field loads the asset it names";
  EXPECT_EQ(level->next->level, 2);
  // These compare pointers, not contents, so a second load must hand back the very same object.
  // Level2 was never asked for before this point except through Level1's `next` field, and its
  // direct load still has to give that object.
  EXPECT_EQ(res().Load<LevelInfo>("Fixtures/Level1"), level);
  EXPECT_EQ(res().Load<DataAsset>("Fixtures/Level1"), level) << "asked by its base type";
  EXPECT_EQ(res().Load<LevelInfo>("Fixtures/Level2"), level->next);
  EXPECT_TRUE(world.HasNoErrors());
}

// One file, Crate.json, is loaded as two types. Registering a second loader for the same extension
// must not displace the first, since the requested type is part of the choice.
TEST_F(ResourcesTest, LoadersAreChosenByExtensionAndType) {
  struct Clip : Asset {
    std::string from;
  };
  res().RegisterLoader("json", typeid(Clip),
                       [](const std::string& file, const std::string&, std::string*) {
                         auto c = std::make_shared<Clip>();
                         c->from = file;
                         return c;
                       });
  auto clip = res().Load<Clip>("Fixtures/Crate");
  ASSERT_NE(clip, nullptr);
  // The loader receives the resolved file name with its extension rather than the resource path.
  // Only the tail is compared because the assets root comes before it.
  EXPECT_NE(clip->from.find("Resources/Fixtures/Crate.json"), std::string::npos);
  EXPECT_NE(res().Load<Template>("Fixtures/Crate"), nullptr)
      << "the built-in loader still serves templates";
}

TEST_F(ResourcesTest, InstancesHaveTheirOwnReferencesAndAwakeBeforeReturning) {
  auto tpl = res().Load<Template>("Fixtures/Popup");
  ASSERT_NE(tpl, nullptr);
  GameObject* parent = world.engine().CreateGameObject("Canvas");
  GameObject* a = Instantiate(tpl, parent->transform());
  GameObject* b = Instantiate(tpl);
  ASSERT_TRUE(a && b);
  // The template carries three panels, on its root, Message and Close, so two instances make 2 x 3
  // = 6 calls. The Canvas parent has no panel and adds none.
  EXPECT_EQ(Calls().size(), 6u) << "every Awake ran before Instantiate returned";
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  EXPECT_EQ(a->transform()->localPosition, Vec3(1, 2, 3)) << "the template's local placement";
  EXPECT_EQ(b->transform()->parent(), nullptr);

  auto* pa = a->GetComponent<Panel>();
  auto* pb = b->GetComponent<Panel>();
  // Both instances come from one template, so a reference resolved only once would make them share
  // a child. Checking the parent of each target shows that each points into its own tree.
  EXPECT_EQ(pa->other->transform()->parent(), a->transform());
  EXPECT_EQ(pb->other->transform()->parent(), b->transform());
  EXPECT_NE(pa->other.get(), pb->other.get());

  // The close button of instance b reaches b's root and nothing else.
  Calls().clear();
  EXPECT_TRUE(world.Click("Close"));  // the first active "Close" is a's
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Popup.OnPress_Close"}));
  GameObject* closeB = b->transform()->Find("Close")->gameObject();
  EXPECT_EQ(closeB->GetComponent<Panel>()->onClick.bindings()[0].target.get(), b);

  // This overload places the instance in world space, which is why `position()` is checked here
  // and `localPosition` above.
  GameObject* placed =
      Instantiate(tpl, Vec3(10, 0, 0), Quat::Euler(0, 180, 0), parent->transform());
  EXPECT_EQ(placed->transform()->position(), Vec3(10, 0, 0));
  // The angle goes through a quaternion and back, so it is compared with a tolerance.
  EXPECT_NEAR(placed->transform()->eulerAngles().y, 180, 1e-3);

  world.ClearLog();
  EXPECT_EQ(Instantiate(std::shared_ptr<Template>()), nullptr);
  EXPECT_TRUE(world.HasLine("Instantiate: the template is empty"));
}

TEST_F(ResourcesTest, CopyRemapsReferencesInsideTheTreeAndKeepsOnesOutside) {
  auto tpl = res().Load<Template>("Fixtures/Popup");
  GameObject* outside = world.engine().CreateGameObject("Outside");
  outside->AddComponent<Panel>();
  GameObject* original = Instantiate(tpl);
  auto* op = original->GetComponent<Panel>();
  // `raw` is a plain pointer while `other` and `peer` are reference objects; the copy has to treat
  // both kinds alike. The values set here differ from what the template gave, so a copy made from
  // the template instead of the live object would fail the checks below.
  op->raw = outside;
  op->count = 12;
  op->settings.label = "copied";
  op->turn = Quat::Euler(10, 20, 30);
  // This binding targets an object outside the tree and must keep its target, whereas Close's own
  // binding targets the root and must move to the copy's root.
  op->onClick.AddBinding(outside, "Say", MethodArg(std::string("hi")));
  GameObject* closeO = original->transform()->Find("Close")->gameObject();
  // Close only has its component disabled, while Message is inactive as an object. The difference
  // decides the last check: a disabled component still gets Awake, one on an inactive object does
  // not.
  closeO->GetComponent<Panel>()->set_enabled(false);
  original->transform()->Find("Message")->gameObject()->SetActive(false);

  // The original's own Awake calls are dropped here, so the list at the end holds only the copy's.
  Calls().clear();
  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(world.HasNoErrors());
  auto* cp = copy->GetComponent<Panel>();
  ASSERT_NE(cp, op);
  EXPECT_EQ(cp->count, 12);
  EXPECT_EQ(cp->settings.label, "copied");
  EXPECT_EQ(cp->turn, op->turn);
  GameObject* message = copy->transform()->Find("Message")->gameObject();
  GameObject* close = copy->transform()->Find("Close")->gameObject();
  EXPECT_EQ(cp->other.get(), message) << "inside the copied tree: the copy's own child";
  EXPECT_EQ(cp->peer.get(), message->GetComponent<Panel>());
  EXPECT_EQ(cp->items[1].get(), close);
  EXPECT_EQ(message->GetComponent<Panel>()->other.get(), copy);
  EXPECT_EQ(cp->raw, outside) << "outside the tree: the same object";
  EXPECT_EQ(close->GetComponent<Panel>()->onClick.bindings()[0].target.get(), copy);
  ASSERT_EQ(cp->onClick.bindings().size(), 1u);
  EXPECT_EQ(cp->onClick.bindings()[0].target.get(), outside);
  EXPECT_FALSE(close->GetComponent<Panel>()->enabled());
  EXPECT_FALSE(message->activeSelf());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Popup.Awake", "Close.Awake"}))
      << "Awake ran before returning, not on the inactive child";
}

}  // namespace
