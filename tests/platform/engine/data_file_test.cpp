// Scene and template files: every field kind, references, nesting, and the malformed cases.
#include <gtest/gtest.h>

#include "loader_world.h"
#include "platform/engine/parsed_file.h"

using namespace engine;
using loadertest::Build;
using loadertest::Calls;
using loadertest::Mood;
using loadertest::Panel;

namespace {

// gtest builds a new fixture object for each test, so each one starts with its own world and
// nothing loaded by another test.
class DataFile : public ::testing::Test {
 protected:
  // Calls() is shared by all tests in the process. SetUp runs after the world member has been
  // constructed, so anything recorded during that construction is dropped as well.
  void SetUp() override { Calls().clear(); }
  vhtest::HeadlessWorld world{loadertest::FixtureWorld()};
};

TEST_F(DataFile, ReadsEveryFieldKindBeforeAnyAwake) {
  std::string error;
  // The references to "#kid" stand before the object that carries this id, so they can only be
  // resolved once the whole tree has been read. The same text is used for object and component
  // fields alike, to show that the field's type decides what it yields.
  auto roots = Build(R"({
    // comments are allowed
    "generated": "tools/content/x.py: a generator's note, not read",
    "root": {
      "name": "Root", "tag": "Player", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
      "scale": [2, 2, 2],
      "components": [ {
        "type": "Panel", "flag": true, "count": 7, "speed": 1.5, "ratio": 0.25, "title": "hi",
        "mood": "Angry", "size": [3, 4], "offset": [1, 0, -1], "turn": [90, 0, 0],
        "tint": "#FF000080", "list": [1, 2, 3],
        "settings": { "speed": 9, "label": "x", "steps": [4] },
        "stages": [ { "label": "a" }, { "label": "b", "speed": 2 } ],
        "other": "#kid", "peer": "#kid", "items": ["#kid", ".", null], "raw": "#kid",
        "spawn": "Fixtures/Crate"
      } ],
      "children": [
        { "id": "kid", "name": "Kid", "active": false, "components": [ { "type": "Panel", "mood": 5, "tint": [0, 1, 0] } ] },
        { "name": "Second" }
      ]
    } })",
                     &error);
  // Fatal, since roots[0] is used next; the loader's message is printed as the reason.
  ASSERT_EQ(roots.size(), 1u) << error;
  GameObject* root = roots[0];
  auto* p = root->GetComponent<Panel>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(root->name, "Root");
  EXPECT_EQ(root->tag, "Player");
  EXPECT_EQ(root->layer, 5);
  EXPECT_EQ(root->transform()->localPosition, Vec3(1, 2, 3));
  EXPECT_NEAR(root->transform()->eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(root->transform()->localScale, Vec3(2, 2, 2));
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_DOUBLE_EQ(p->ratio, 0.25);
  EXPECT_EQ(p->title, "hi");
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->size, Vec2(3, 4));
  EXPECT_EQ(p->offset, Vec3(1, 0, -1));
  EXPECT_NEAR(p->turn.EulerAngles().x, 90, 1e-3);
  EXPECT_NEAR(p->tint.r, 1, 1e-6);
  EXPECT_NEAR(p->tint.g, 0, 1e-6);
  // The last two digits of #FF000080 are the alpha: 0x80 is 128 of 255, about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0, 1e-6);
  EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(p->settings.speed, 9);
  EXPECT_EQ(p->settings.label, "x");
  EXPECT_EQ(p->settings.steps, (std::vector<int>{4}));
  ASSERT_EQ(p->stages.size(), 2u);
  EXPECT_EQ(p->stages[1].label, "b");
  EXPECT_FLOAT_EQ(p->stages[0].speed, 1) << "fields a record entry leaves out keep their default";

  ASSERT_EQ(root->transform()->childCount(), 2);
  GameObject* kid = root->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(kid->name, "Kid");
  EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name, "Second");
  EXPECT_FALSE(kid->activeSelf());
  EXPECT_EQ(p->other.get(), kid);
  EXPECT_EQ(p->peer.get(), kid->GetComponent<Panel>()) << "a component field takes that component";
  EXPECT_EQ(p->raw, kid);
  // The null entry keeps its place in the list, so the size is 3 and the entry is merely unset.
  ASSERT_EQ(p->items.size(), 3u);
  EXPECT_EQ(p->items[0].get(), kid);
  EXPECT_EQ(p->items[1].get(), root) << "'.' is the object itself";
  EXPECT_FALSE(p->items[2].WasSet());
  ASSERT_NE(p->spawn, nullptr);
  EXPECT_EQ(p->spawn->path, "Fixtures/Crate");
  EXPECT_EQ(kid->GetComponent<Panel>()->mood, Mood::Angry) << "an enum by its integer";

  // Recorded by Panel when it awoke. A 7 here means that the plain fields, too, were filled in
  // before Awake.
  EXPECT_EQ(p->countAtAwake, 7);
  EXPECT_TRUE(p->otherSetAtAwake) << "references are set before Awake";
  // Kid has a Panel but is inactive, and Second has no component at all, so Root's call must be
  // the only one.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Root.Awake"}))
      << "the inactive child is not awoken";
  EXPECT_TRUE(world.HasNoErrors());
}

// One rejected file: what also becomes the test's name, text is the file's content, and error is
// compared with the beginning of the message.
struct Malformed {
  const char* what;
  const char* text;
  const char* error;  // the whole line, or its start for syntax errors
};

// Every case names the file and the place: line:column for syntax, the JSON pointer otherwise.
const Malformed kMalformed[] = {
    {"bad JSON", "{\n  \"root\": {\n    \"name\": \"x\",\n  }\n}", "t.json:4:3: syntax error"},
    {"number too large for a double", R"({"root": {"position": [1e999, 0, 0]}})",
     "t.json: number overflow parsing '1e999'"},
    {"neither root nor objects", R"({"name": "x"})",
     R"(t.json: /: expected "root" (a template) or "objects" (a scene))"},
    {"unknown object key", R"({"root": {"nmae": "x"}})", "t.json: /root/nmae: unknown key 'nmae'"},
    {"generator note not a string", R"({"generated": true, "root": {}})",
     "t.json: /generated: expected a string, got boolean"},
    {"unknown component type",
     R"({"root": {"children": [{}, {"components": [{"type": "Panell"}]}]}})",
     "t.json: /root/children/1/components/0/type: unknown component type 'Panell'"},
    {"unknown field", R"({"root": {"components": [{"type": "Panel", "cuont": 1}]}})",
     "t.json: /root/components/0/cuont: unknown field 'cuont' of Panel"},
    {"wrong value type", R"({"root": {"components": [{"type": "Panel", "count": "7"}]}})",
     "t.json: /root/components/0/count: expected an integer, got string"},
    {"fraction for an integer", R"({"root": {"components": [{"type": "Panel", "count": 1.5}]}})",
     "t.json: /root/components/0/count: expected an integer, got 1.5"},
    {"wrong element type", R"({"root": {"components": [{"type": "Panel", "list": [1, "2"]}]}})",
     "t.json: /root/components/0/list/1: expected an integer, got string"},
    {"wrong record field",
     R"({"root": {"components": [{"type": "Panel", "settings": {"speed": true}}]}})",
     "t.json: /root/components/0/settings/speed: expected a number, got boolean"},
    {"vector of wrong size", R"({"objects": [{"position": [1, 2]}]})",
     "t.json: /objects/0/position: expected [x, y, z], got an array of 2"},
    {"unknown enum value", R"({"root": {"components": [{"type": "Panel", "mood": "Sad"}]}})",
     "t.json: /root/components/0/mood: unknown value 'Sad' of enum Mood"},
    {"bad colour", R"({"root": {"components": [{"type": "Panel", "tint": "#12345"}]}})",
     "t.json: /root/components/0/tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got "
     "\"#12345\""},
    {"duplicate id", R"({"root": {"children": [{"id": "a"}, {"id": "a"}]}})",
     "t.json: /root/children/1/id: duplicate id 'a'"},
    {"reference to a missing id",
     R"({"root": {"children": [{"name": "a", "components": [{"type": "Panel", "other": "#ghost"}]}]}})",
     "t.json: /root/children/0/components/0/other: no object with id 'ghost'"},
    {"reference without #", R"({"root": {"components": [{"type": "Panel", "other": "kid"}]}})",
     "t.json: /root/components/0/other: unknown reference 'kid' (write \"#id\", \"..\" or \".\")"},
    {"'..' on a root", R"({"root": {"components": [{"type": "Panel", "other": ".."}]}})",
     "t.json: /root/components/0/other: '..' has no parent here"},
    {"component reference to an object without it",
     R"({"root": {"components": [{"type": "Panel", "peer": "#a"}], "children": [{"id": "a", "name": "A"}]}})",
     "t.json: /root/components/0/peer: 'A' has no Panel component"},
    {"missing asset", R"({"root": {"components": [{"type": "Panel", "spawn": "Nowhere/Thing"}]}})",
     "t.json: /root/components/0/spawn: missing asset 'Nowhere/Thing'"},
    {"event bound to a missing method",
     R"({"root": {"components": [{"type": "Panel", "onClick": [{"target": ".", "method": "OnPress_Clsoe"}]}]}})",
     "t.json: /root/components/0/onClick/0/target: no component of 'GameObject' has method "
     "'OnPress_Clsoe'"},
    {"event binding without a method",
     R"({"root": {"components": [{"type": "Panel", "onClick": [{"target": "."}]}]}})",
     "t.json: /root/components/0/onClick/0/method: a binding needs a method name"},
    {"missing nested template", R"({"objects": [{"template": "Nowhere/Screen"}]})",
     "t.json: /objects/0/template: Resources: no resource 'Nowhere/Screen' (Template)"},
    {"template that contains itself", R"({"objects": [{"template": "Fixtures/Loop"}]})",
     "t.json: /objects/0/template: in template 'Fixtures/Loop': "},
};

// Takes the world and the cleared call list from DataFile and adds the parameter, so each
// malformed text gets a fresh world.
class MalformedFile : public DataFile, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedFile, IsRejectedWithFileAndPlaceAndNothingStays) {
  // Something that lives before the load must live after it.
  GameObject* bystander = world.engine().CreateGameObject("Bystander");
  // Both counts are taken after the bystander exists and before the load. Comparing them
  // afterwards finds leftovers in the object list as well as in the object table.
  const size_t objectsBefore = world.engine().AllObjects().size();
  const size_t liveBefore = world.engine().objectTable().LiveCount();

  std::string error;
  auto roots = Build(GetParam().text, &error);
  EXPECT_TRUE(roots.empty());
  // rfind with position 0 can match only at the very start, so this asks whether the message
  // begins with the expected text.
  EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << "got: " << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  EXPECT_EQ(world.engine().AllObjects().size(), objectsBefore) << "nothing half-built stays";
  EXPECT_EQ(world.engine().objectTable().LiveCount(), liveBefore);
  EXPECT_TRUE(Calls().empty()) << "no Awake ran for a rejected file";

  // Stepping frames after the rejection gives anything left half-registered a chance to cause
  // trouble.
  world.StepFrames(2);  // and the game carries on
  EXPECT_TRUE(bystander->IsAlive());
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedFile, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in these names, so
                           // every other character becomes an underscore: "bad JSON" turns into
                           // bad_JSON. Two descriptions that differ only in punctuation would end
                           // up with the same name, which gtest refuses.
                           std::string n;
                           for (char c : std::string(info.param.what))
                             n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

// Files shaped to exhaust the stack or to forge log lines: refused with one short line.
TEST_F(DataFile, HostileFilesAreRefusedInOneShortPrintableLine) {
  // Each step wraps the text in one more object and one more array. children(1) yields {"root":
  // {"children": [{}]}}, so a depth of d nests 2d + 2 JSON levels.
  auto children = [](int depth) {
    std::string text = R"({"root": )";
    for (int i = 0; i < depth; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "}";
  };
  // Puts the brackets into the list field of a Panel, so the nesting lies inside a component's
  // value rather than in the object tree.
  auto arrays = [](int depth) {
    return R"({"root": {"components": [{"type": "Panel", "list": )" + std::string(depth, '[') +
           std::string(depth, ']') + "}]}}";
  };
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"children 5000 deep", children(5000),
       "t.json: /root/children/0/children/0/children/0/children/0/children/0/children/0/"},
      {"arrays 100000 deep", arrays(100000), "t.json: /root/components/0/list/0/0/0/0/0"},
      {"an unterminated 100 KB string", R"({"root": {"name": ")" + std::string(100000, 'a'),
       "t.json:1:"},
      {"a key with a line break and an escape sequence",
       R"({"root": {"name\n[f=1 t=0] error: forged\u001b[2J": 1}})",
       "t.json: /root/name\\x0a[f=1 t=0] error: forged\\x1b[2J: unknown key 'name\\x0a[f=1 t=0] "
       "error: forged\\x1b[2J'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_TRUE(Build(c.text, &error).empty());
    // Only the first 300 characters are printed on failure, since a wrong message could be as long
    // as the input.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error.substr(0, 300);
    EXPECT_EQ(error.find_first_of("\n\x1b"), std::string::npos) << "one printable line";
    EXPECT_LE(error.size(), 1000u);
  }
  // As deep as the limit is fine.
  std::string error;
  // With d = limit / 2 - 2 the text nests 2d + 2 levels, which for an even limit is two below it.
  // This proves that the refusals above come from the depth and not from the shape of the text.
  EXPECT_FALSE(Build(children(kMaxJsonDepth / 2 - 2), &error).empty()) << error;
}

TEST_F(DataFile, NestedTemplateTakesOverridesAndItsIdNamesTheInstanceRoot) {
  std::string error;
  // The id stands next to "template" in the entry, outside the template file, and Holder refers to
  // it. Name, position and active are given there too and must win over the template's own values.
  auto roots = Build(R"({"objects": [
      { "name": "Holder", "components": [{ "type": "Panel", "other": "#popup" }],
        "children": [{ "id": "popup", "template": "Fixtures/Popup", "name": "My Popup",
                       "position": [0, 5, 0], "active": false }] }]})",
                     &error);
  ASSERT_EQ(roots.size(), 1u) << error;
  GameObject* popup = roots[0]->GetComponent<Panel>()->other.get();
  // Fatal, because everything below reads through this pointer.
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->name, "My Popup");
  EXPECT_EQ(popup->transform()->parent(), roots[0]->transform());
  EXPECT_EQ(popup->transform()->localPosition, Vec3(0, 5, 0));
  EXPECT_FALSE(popup->activeSelf());
  // The template's own references resolve inside the instance.
  auto* p = popup->GetComponent<Panel>();
  EXPECT_EQ(p->other->name, "Message");
  // Message points back to the popup, so the two refer to each other. Both links must end at this
  // instance, although its root has been renamed.
  EXPECT_EQ(p->other->GetComponent<Panel>()->other.get(), popup);
}

TEST_F(DataFile, RectWithoutFactoryMakesAPlainTransformAndKeepsTheBlock) {
  std::string error;
  // Relies on no rect factory being installed, which holds as long as a test that sets one also
  // removes it.
  auto roots = Build(R"({"root": {"rect": {"anchorMin": [0, 0], "sizeDelta": [10, 20]}}})", &error);
  ASSERT_EQ(roots.size(), 1u) << error;
  // The block is kept as JSON with the object, so its values can still be read after the load
  // although the transform made no use of them.
  const nlohmann::json* rect = RectDataOf(roots[0]);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ((*rect)["sizeDelta"], nlohmann::json({10, 20}));
}

TEST_F(DataFile, RectFactoryMakesTheTransformAndItsErrorsNameThePlace) {
  // Local to this test, so a transform of this type can only have come from the factory below.
  struct Wide : Transform {};
  SetRectTransformFactory([](const nlohmann::json& rect, std::string* error) {
    if (!rect.contains("sizeDelta")) {
      *error = "a rect needs sizeDelta";
      // Spelled as unique_ptr<Transform>, like the other return, because a lambda without a stated
      // return type needs the same type from each return.
      return std::unique_ptr<Transform>();
    }
    return std::unique_ptr<Transform>(new Wide());
  });
  std::string error;
  auto ok = Build(R"({"root": {"rect": {"sizeDelta": [1, 1]}}})", &error);
  // Shares the error string with the good build before it; the final check reads what this
  // rejected build has written.
  auto bad = Build(R"({"root": {"children": [{"rect": {}}]}})", &error);
  // The factory is global to the process. It is removed before the first assertion, because a
  // failed ASSERT returns at once and would leave it installed for later tests.
  SetRectTransformFactory(nullptr);
  ASSERT_EQ(ok.size(), 1u);
  EXPECT_NE(dynamic_cast<Wide*>(ok[0]->transform()), nullptr);
  EXPECT_TRUE(bad.empty());
  EXPECT_EQ(error, "t.json: /root/children/0/rect: a rect needs sizeDelta");
}

TEST_F(DataFile, SceneLoadsByBuildIndexAndAMalformedSceneLeavesNothing) {
  ASSERT_TRUE(world.LoadScene(1));
  EXPECT_EQ(world.engine().scenes().activeScene()->name, "Panels");
  ASSERT_NE(world.Find("Menu"), nullptr);
  ASSERT_NE(world.Find("Popup"), nullptr);
  EXPECT_TRUE(world.HasNoErrors());

  // Empties the log so that the count of one line below covers the broken scene alone.
  world.ClearLog();
  EXPECT_FALSE(world.LoadScene(2));
  ASSERT_EQ(world.log().size(), 1u) << "one error line";
  EXPECT_NE(
      world.log()[0].text.find("Scenes/Broken.json: /objects/1/children/0/components/0/other: "
                               "no object with id 'ghost'"),
      std::string::npos)
      << world.log()[0].text;
  EXPECT_EQ(world.Find("First"), nullptr);
  EXPECT_EQ(world.Find("Deep"), nullptr);
  // Not even the objects of the Panels scene, loaded before, remain after the failed load.
  EXPECT_TRUE(world.engine().AllObjects().empty());

  world.StepFrames(3);
  // Loading another scene right after the failure shows that the scene system is still usable.
  ASSERT_TRUE(world.LoadScene(0)) << "the game carries on";
  EXPECT_NE(world.Find("Door"), nullptr);
}

TEST_F(DataFile, SyntaxErrorInAFileNamesTheFileWithLineAndColumn) {
  std::string error;
  const std::string path = std::string(VH_FIXTURES_DIR) + "/engine/Resources/Fixtures/Broken.json";
  EXPECT_EQ(ParseDataFile(path, &error), nullptr);
  EXPECT_EQ(error.rfind(path + ":4:", 0), 0u) << error;
  EXPECT_EQ(ParseDataFile(path + ".missing", &error), nullptr);
  // Compared as a whole, which also shows that the message from the previous call has been
  // replaced, not extended.
  EXPECT_EQ(error, path + ".missing: cannot open the file: No such file or directory");
}

}  // namespace
