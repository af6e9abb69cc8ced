// Screens written as data files: the "rect" block, widget fields and bindings, the script
// runner's touches and the dump.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <fstream>

#include "platform/engine/data_file.h"
#include "platform/engine/dump.h"
#include "platform/engine/resources.h"
#include "platform/engine/script_hooks.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_registration.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Receives the calls that the screen's bindings make by method name. It sits on the root object,
// which the widgets reach as their parent.
class MenuListner : public Behaviour {
  VH_COMPONENT(MenuListner)
 public:
  // One entry per call in the order of arrival, so a test can check both the order and that
  // nothing fired twice.
  std::vector<std::string> calls;
  void OnPress_Play() { calls.push_back("Play"); }
  void OnPress_Gas() { calls.push_back("Gas"); }
  // The argument is the toggle's new value, so the entry shows which way it was switched.
  void OnSound(bool on) { calls.push_back(on ? "Sound on" : "Sound off"); }
};

// Each binding's ".." climbs from the widget to Menu, where the listener is, and "#check" refers
// to the child by its id rather than its name. Cover fills the whole canvas and comes last among
// the children, but starts inactive so that it blocks nothing until a test turns it on.
constexpr const char* kMenu = R"({
  "root": {
    "name": "Menu", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
    "components": [ { "type": "Canvas" }, { "type": "CanvasScaler", "matchWidthOrHeight": 1 },
                    { "type": "MenuListner" } ],
    "children": [
      { "name": "Play", "rect": { "anchoredPosition": [0, -200], "sizeDelta": [400, 120] },
        "components": [
          { "type": "Image", "color": "#FF8000" },
          { "type": "Button", "hotkeys": ["Return"],
            "onClick": [ { "target": "..", "method": "OnPress_Play" } ] } ],
        "children": [
          { "name": "Label", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
            "components": [ { "type": "Text", "text": "PLAY", "fontSize": 60,
                              "alignment": "center" } ] } ] },
      { "name": "Sound", "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                   "anchoredPosition": [-20, -20], "sizeDelta": [100, 100] },
        "components": [ { "type": "Image" },
                        { "type": "Toggle", "isOn": false, "graphic": "#check",
                          "onValueChanged": [ { "target": "..", "method": "OnSound" } ] } ],
        "children": [ { "id": "check", "name": "Check", "rect": { "sizeDelta": [60, 60] },
                        "components": [ { "type": "Image", "raycastTarget": false } ] } ] },
      { "name": "Fuel", "rect": { "anchoredPosition": [0, 300], "sizeDelta": [300, 40] },
        "components": [ { "type": "Image", "imageType": "Filled", "fillMethod": "Horizontal",
                          "fillAmount": 0.4 } ] },
      { "name": "Cover", "active": false, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
        "components": [ { "type": "Image", "color": [0, 0, 0, 0.5] } ] }
    ]
  }
})";

// Adds loading from JSON text to the UI fixture, with the UI types and the test's own listener
// known to the registry.
class LoaderTest : public UiTest {
 protected:
  void SetUp() override {
    RegisterUiTypes();
    // The registry is reached through a global accessor and outlives a single test, while SetUp
    // runs for each one. The flag keeps the listener from being registered again.
    static bool once = false;
    if (!once) {
      once = true;
      Registry::Get()
          .Component<MenuListner>()
          .Method("OnPress_Play", &MenuListner::OnPress_Play)
          .Method("OnPress_Gas", &MenuListner::OnPress_Gas)
          .Method("OnSound", &MenuListner::OnSound);
    }
    UiTest::SetUp();
    eng->scenes().CreateEmptyScene("test");  // the fixture's canvas went with the old scene
    // The inherited canvas pointers have to be pointed at a new canvas in the new scene, since
    // tests still go through canvasGo and canvas.
    canvasGo = eng->CreateGameObject("Canvas", nullptr, std::make_unique<RectTransform>());
    canvas = canvasGo->AddComponent<Canvas>();
  }
  // Parses the text, then builds its objects in the active scene without a parent. A failure in
  // either step returns null with the reason in error. The path is only a label here; it is the
  // file name that error messages carry.
  GameObject* Load(const std::string& text, std::string* error) {
    auto file = ParseDataText(text, "Menues/Test.json", error);
    if (!file) return nullptr;
    std::vector<GameObject*> roots;
    if (!BuildObjects(*file, eng->scenes().activeScene(), nullptr, roots, error)) return nullptr;
    return roots.empty() ? nullptr : roots[0];
  }
};

TEST_F(LoaderTest, ScreenFromADataFileLaysOutAndTakesTouches) {
  std::string error;
  GameObject* menu = Load(kMenu, &error);
  ASSERT_NE(menu, nullptr) << error;
  ui->SetScreenSize({1280, 720});

  GameObject* play = eng->Find("Play");
  auto* rt = dynamic_cast<RectTransform*>(play->transform());
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->sizeDelta, (Vec2{400, 120}));
  Vec2 c = ui->ScreenCenter(*rt);
  EXPECT_NEAR(c.x, 640, 1e-3f);
  // The screen is 720 high and the scaler matches height, so the scale is 2/3. The button is 200
  // units below the centre, which is 133.33 pixels further down the screen: 493.33.
  EXPECT_NEAR(c.y, 360 + 200 * 2.0f / 3, 1e-3f);
  EXPECT_EQ(eng->Find("Label")->GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);

  auto* listner = menu->GetComponent<MenuListner>();
  // The click on Play gives the first call, and the toggle goes from off to on for the second. The
  // third comes from the Return hotkey, not from a touch.
  ASSERT_TRUE(ClickWidget(*play, &error)) << error;
  ASSERT_TRUE(ClickWidget(*eng->Find("Sound"), &error)) << error;
  // The check mark is the toggle's graphic, so its image being enabled is how the on state shows.
  EXPECT_TRUE(eng->Find("Check")->GetComponent<Image>()->enabled());
  // The key is down for one frame and up for the next, so that the button sees both changes. One
  // press must add just one "Play".
  eng->input().SetKey(KeyCode::Return, true);
  Frames(1);
  eng->input().SetKey(KeyCode::Return, false);
  Frames(1);
  EXPECT_EQ(listner->calls, (std::vector<std::string>{"Play", "Sound on", "Play"}));

  // A script press is a finger: it holds until released, and a widget under a cover is missed
  // loudly rather than silently.
  ASSERT_TRUE(PressWidget(*play, &error));
  EXPECT_EQ(play->GetComponent<Button>()->currentState(), SelectionState::Pressed);
  // Letting go over the same button completes a click, which adds the fourth call counted at the
  // end.
  ASSERT_TRUE(ReleaseWidget(*play, &error));
  // The finger is already up, so a second release is refused with a reason.
  EXPECT_FALSE(ReleaseWidget(*play, &error));
  EXPECT_EQ(error, "'Play' is not pressed");
  // Cover is inactive at this point and is reached by walking down from Menu. Once active it lies
  // over Play, and the refused click must not reach the listener.
  eng->Find("Menu")->transform()->Find("Cover")->gameObject()->SetActive(true);
  EXPECT_FALSE(ClickWidget(*play, &error));
  EXPECT_EQ(error, "'Play' is covered by 'Cover'");
  EXPECT_EQ(listner->calls.size(), 4u);
}

TEST_F(LoaderTest, DumpShowsWhatWidgetsShow) {
  std::string error;
  ASSERT_NE(Load(kMenu, &error), nullptr) << error;
  nlohmann::json dump = DumpWorld(*eng);
  // Finds a component's dumped state by the object's full path and the component's type.
  auto stateOf = [&](const std::string& path, const std::string& type) {
    for (auto& o : dump["objects"])
      if (o["path"] == path)
        for (auto& c : o["components"])
          if (c["type"] == type) return c["state"];
    // Without a match the result is a null value, which compares unequal to the states expected
    // below.
    return nlohmann::json();
  };
  // The whole state object is compared, so an extra key in the dump would fail here as well as a
  // wrong value.
  EXPECT_EQ(stateOf("Menu/Play/Label", "Text"), (nlohmann::json{{"text", "PLAY"}}));
  EXPECT_EQ(stateOf("Menu/Play", "Button"), (nlohmann::json{{"interactable", true}}));
  EXPECT_EQ(stateOf("Menu/Sound", "Toggle")["isOn"], false);
  EXPECT_NEAR(stateOf("Menu/Fuel", "Image")["fillAmount"].get<float>(), 0.4f, 1e-6f);
  // Fuel names no sprite, which the dump shows as null. The fill amount read just before proves
  // that the image's state was found.
  EXPECT_EQ(stateOf("Menu/Fuel", "Image")["sprite"], nullptr);
  // 1920x1080 screen: the sound toggle sits 20 in from the top-right corner.
  EXPECT_EQ(stateOf("Menu/Sound", "RectTransform")["screenRect"],
            (nlohmann::json{1800, 20, 100, 100}));
}

// A value for the "rect" key and a piece of the message it must cause.
struct BadRect {
  const char* rect;
  const char* error;
};

class BadRectTest : public LoaderTest, public ::testing::WithParamInterface<BadRect> {};

TEST_P(BadRectTest, MalformedRectIsAnErrorOfTheFile) {
  // The case's text is spliced in as the value of "rect"; the two closing braces end the root
  // object and the document.
  std::string text = std::string(R"({ "root": { "name": "X", "rect": )") + GetParam().rect + "}}";
  std::string error;
  EXPECT_EQ(Load(text, &error), nullptr);
  EXPECT_NE(error.find("Menues/Test.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  // A failed load must not leave its object behind in the scene.
  EXPECT_EQ(eng->Find("X"), nullptr);
}

// The last case has a valid anchorMax, so it is the unknown key alone that makes the file fail.
INSTANTIATE_TEST_SUITE_P(
    Rects, BadRectTest,
    ::testing::Values(BadRect{R"([0, 0])", "expected an object"},
                      BadRect{R"({ "anchorMin": [0] })", "anchorMin: expected [x, y]"},
                      BadRect{R"({ "sizeDelta": "wide" })", "sizeDelta: expected [x, y]"},
                      BadRect{R"({ "anchorMax": [1, 1], "size": [3, 3] })", "unknown key 'size'"}));

class SpriteTest : public LoaderTest {
 protected:
  // The pictures are written and assetsDir is set before the base SetUp, so both are in place when
  // the fixture is built.
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / "vh-ui-sprites";
    std::filesystem::create_directories(root / "Resources/Sprites");
    // Six by four pixels of four bytes each, all zero. The tests look at the picture's size, not
    // its content.
    unsigned char pixels[6 * 4 * 4] = {};
    stbi_write_png((root / "Resources/Sprites/dot.png").c_str(), 6, 4, 4, pixels, 6 * 4);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(root / "Resources/Sprites/broken.png") << "not a picture";
    unsigned char button[32 * 32 * 4] = {};
    stbi_write_png((root / "Resources/Sprites/button.png").c_str(), 32, 32, 4, button, 32 * 4);
    std::ofstream(root / "Resources/Sprites/button.sprite.json")
        << R"({ "border": [8, 4, 8, 12] })";
    stbi_write_png((root / "Resources/Sprites/tiny.png").c_str(), 6, 4, 4, pixels, 6 * 4);
    // The left and right borders add up to 4 + 4 = 8, more than the picture's 6 pixels of width.
    std::ofstream(root / "Resources/Sprites/tiny.sprite.json") << R"({ "border": [4, 0, 4, 0] })";
    assetsDir = root.string();
    LoaderTest::SetUp();
  }
  void TearDown() override {
    LoaderTest::TearDown();
    std::filesystem::remove_all(root);
  }
  // The temporary assets folder. Sprites are named relative to its Resources folder and without an
  // extension, so "Sprites/dot" is Resources/Sprites/dot.png.
  std::filesystem::path root;
};

TEST_F(SpriteTest, PicturesLoadAsSpritesWithTheirNativeSize) {
  std::string error;
  GameObject* go = Load(R"({ "root": { "name": "Icon", "rect": {},
      "components": [ { "type": "Image", "sprite": "Sprites/dot" } ] } })",
                        &error);
  ASSERT_NE(go, nullptr) << error;
  auto* img = go->GetComponent<Image>();
  ASSERT_TRUE(img->sprite);
  EXPECT_EQ(img->sprite->path, "Sprites/dot");
  // The file gives an empty rect, so the size checked next comes from the picture, at one unit per
  // pixel.
  img->SetNativeSize();
  EXPECT_EQ(dynamic_cast<RectTransform*>(go->transform())->sizeDelta, (Vec2{6, 4}));

  // A picture that does not read is a visible placeholder and one line, not a missing asset.
  std::vector<std::string> errors;
  // Keeps the text of error lines only, so that the count below is not disturbed by other log
  // output.
  eng->log().AddSink([&](const LogLine& l) {
    if (l.level == LogLevel::Error) errors.push_back(l.text);
  });
  auto broken = std::dynamic_pointer_cast<Sprite>(
      eng->resources().TryLoad("Sprites/broken", typeid(Sprite), &error));
  ASSERT_TRUE(broken);
  ASSERT_TRUE(broken->texture);
  EXPECT_EQ(broken->texture->width, 8);
  EXPECT_EQ(broken->texture->rgba.size(), 8u * 8 * 4) << "its pixels are there, not in a file";
  // Full red and no green in the first pixel shows that this is the placeholder's own colour.
  EXPECT_EQ(broken->texture->rgba[0], 255);
  EXPECT_EQ(broken->texture->rgba[1], 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken.png: not a readable picture"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("drawn as a placeholder"), std::string::npos) << errors[0];
  eng->resources().TryLoad("Sprites/broken", typeid(Sprite), &error);
  EXPECT_EQ(errors.size(), 1u) << "kept, not read again";
  // Unlike an unreadable picture, a border that does not fit is a failed load: null and an error
  // instead of a placeholder.
  EXPECT_EQ(eng->resources().TryLoad("Sprites/tiny", typeid(Sprite), &error), nullptr);
  EXPECT_NE(error.find("tiny.sprite.json: border: wider than the picture"), std::string::npos)
      << error;
  // The same name also loads as a plain texture; the requested type decides what comes back.
  auto tex = eng->resources().Load<Texture2D>("Sprites/dot");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width, 6);
  EXPECT_EQ(tex->height, 4);
}

TEST_F(SpriteTest, SlicedImageKeepsItsBorderInScreenPixels) {
  canvasGo->AddComponent<CanvasScaler>();
  ui->SetScreenSize({960, 540});  // half the reference
  std::string error;
  GameObject* go = Load(R"({ "root": { "name": "Panel", "rect": { "sizeDelta": [400, 200] },
      "components": [ { "type": "Image", "sprite": "Sprites/button", "imageType": "Sliced" } ] } })",
                        &error);
  ASSERT_NE(go, nullptr) << error;
  // The loaded object is a root of its own and has to go under the canvas to be drawn. Passing
  // false keeps the rect values from the file.
  go->transform()->SetParent(canvasGo->transform(), false);
  EXPECT_EQ(go->GetComponent<Image>()->sprite->border, (SliceBorder{8, 4, 8, 12}));
  UiDrawList list;
  ui->BuildDrawList(list);
  ASSERT_EQ(list.size(), 1u);
  // At a scale of one half the border 8, 4, 8, 12 covers 4, 2, 4, 6 screen pixels. The part taken
  // from the texture does not scale: 8 / 32 = 0.25, 4 / 32 = 0.125 and 12 / 32 = 0.375.
  EXPECT_EQ(list.commands()[0].slicePixels, (SliceBorder{4, 2, 4, 6}));
  EXPECT_EQ(list.commands()[0].sliceUv, (SliceBorder{0.25f, 0.125f, 0.25f, 0.375f}));
}

}  // namespace
