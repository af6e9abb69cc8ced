// Bindable events and the registry that calls through them.
#include <gtest/gtest.h>

#include "loader_world.h"

using namespace engine;
using loadertest::Build;
using loadertest::Calls;
using loadertest::Panel;

namespace {

// Each test gets its own HeadlessWorld, whose options name RegisterLoaderTypes, so Panel and
// Helper can be found by name.
class EventTest : public ::testing::Test {
 protected:
  // Calls() is one static list shared by all tests in the process, and world is constructed before
  // SetUp runs, so this also drops whatever was recorded while the world was being built.
  void SetUp() override { Calls().clear(); }
  vhtest::HeadlessWorld world{loadertest::FixtureWorld()};
};

// Target ".." resolves to Screen, the parent of the object that holds the event, and "." to Button
// itself. Both Panel and Helper on Screen have an Add, so the second binding needs its "type" to
// reach Helper.
TEST_F(EventTest, BindingsCallWithConstantOrDynamicArgumentsThenListeners) {
  std::string error;
  auto roots = Build(R"({"root": {"name": "Screen",
      "components": [{"type": "Panel"}, {"type": "Helper"}],
      "children": [{"name": "Button", "components": [{"type": "Panel", "onClick": [
        {"target": "..", "method": "Add", "arg": 3},
        {"target": "..", "type": "Helper", "method": "Add", "arg": 4},
        {"target": "..", "method": "SetFlag"},
        {"target": "..", "method": "Say", "arg": "hello"},
        {"target": ".", "method": "OnPress_Close"}
      ]}]}]}})",
                     &error);
  ASSERT_EQ(roots.size(), 1u) << error;
  GameObject* button = roots[0]->transform()->GetChild(0)->gameObject();
  // Must stay a reference: a listener added to a copy would not be heard by the component's own
  // event.
  Event& e = button->GetComponent<Panel>()->onClick;
  int heard = 0;
  e.AddListener([&] { ++heard; });
  // Building the objects ran Awake on both Panels, which records entries that would otherwise come
  // before the expected ones.
  Calls().clear();

  // The dynamic true reaches only SetFlag, the one binding that takes an argument and has no
  // constant; Add still gets its 3 and 4.
  e.Invoke(MethodArg(true));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Screen.Add(3)", "Screen.Helper.Add(4)",
                                               "Screen.SetFlag(true)", "Screen.Say(hello)",
                                               "Button.OnPress_Close"}));
  EXPECT_EQ(heard, 1);
  // The listener has no name to report, so five bindings give five names, with Add listed twice.
  EXPECT_EQ(e.MethodNames(),
            (std::vector<std::string>{"Add", "Add", "SetFlag", "Say", "OnPress_Close"}));

  Calls().clear();
  e.Invoke();
  // Index 2 is the third binding, since bindings run in the order they were written.
  EXPECT_EQ(Calls()[2], "Screen.SetFlag(false)") << "no constant and no dynamic argument";
}

TEST_F(EventTest, DestroyedTargetIsSkippedAndAMissingReceiverIsAnErrorLine) {
  GameObject* target = world.engine().CreateGameObject("Target");
  target->AddComponent<Panel>();
  GameObject* plain = world.engine().CreateGameObject("Plain");
  Event e;
  // Bound by method name alone, with neither a component type nor a constant.
  e.AddBinding(target, "OnPress_Close");
  e.AddBinding(plain, "OnPress_Close");
  e.Invoke();
  // Target.Awake comes from AddComponent above, after SetUp had cleared the list.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Target.Awake", "Target.OnPress_Close"}));
  EXPECT_TRUE(world.HasLine("Event: no component of 'Plain' has method 'OnPress_Close'"));

  world.engine().Destroy(target);
  // Destroy takes effect at the end of a frame, so one frame has to pass before the binding's
  // target reads as gone.
  world.StepFrames(1);
  Calls().clear();
  // The Awake and Invoke above may have logged already; clearing makes the count below cover the
  // second Invoke alone.
  world.ClearLog();
  e.Invoke();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(world.CountLines("Target"), 0);
}

TEST_F(EventTest, RegistryCallsReachBaseMethodsAndReRegisteringDoesNotDuplicate) {
  loadertest::RegisterLoaderTypes();  // the world registered them once already
  const TypeInfo* panel = Registry::Get().Find("Panel");
  ASSERT_NE(panel, nullptr);
  // Counting instead of searching is what exposes a duplicate: a second registration that appended
  // would give 2.
  size_t adds = 0;
  for (auto& m : panel->methods) adds += m.name == "Add";
  EXPECT_EQ(adds, 1u);

  GameObject* go = world.engine().CreateGameObject("Fancy");
  auto* fancy = go->AddComponent<loadertest::FancyPanel>();
  EXPECT_TRUE(Registry::Get().HasMethod(*fancy, "OnPress_Close"));
  // Add is registered on Panel only, so the call succeeds by going up from FancyPanel to its
  // registered base. A name found nowhere on that path returns false and records nothing.
  EXPECT_TRUE(Registry::Get().Call(*fancy, "Add", MethodArg(2)));
  EXPECT_FALSE(Registry::Get().Call(*fancy, "Nope", MethodArg()));
  EXPECT_EQ(Calls().back(), "Fancy.Add(2)");
  EXPECT_TRUE(Registry::Get().Find("FancyPanel")->IsA(panel));
  EXPECT_NE(Registry::Get().Find("FancyPanel")->FindField("count"), nullptr);
  // Files may bind through the derived type too.
  std::string error;
  auto roots = Build(R"({"root": {"components": [{"type": "FancyPanel", "count": 2,
      "onClick": [{"target": ".", "type": "FancyPanel", "method": "Add", "arg": 1}]}]}})",
                     &error);
  ASSERT_EQ(roots.size(), 1u) << error;
}

/// A panel with one more event of its own, behind an accessor, to find next to the inherited ones.
class EventedPanel : public Panel {
  VH_COMPONENT(EventedPanel)
 public:
  // Returns a reference, so the registered property leads to done_ itself and its address can be
  // compared.
  Event& onDone() { return done_; }

 private:
  Event done_;
};

// Events of the type itself come first, then those of its base in registration order. Panel's
// other fields, such as title, are left out.
TEST_F(EventTest, TheEventFieldsOfAComponentAreItsOwnAndItsBasesAndNoOthers) {
  Registry::Get().Component<EventedPanel, Panel>().Property<Event>(
      "onDone", [](EventedPanel& p) -> Event& { return p.onDone(); });
  auto* panel = world.engine().CreateGameObject("P")->AddComponent<EventedPanel>();
  std::vector<std::pair<std::string, Event*>> found = EventFieldsOf(*panel);
  EXPECT_EQ(found, (std::vector<std::pair<std::string, Event*>>{
                       {"onDone", &panel->onDone()},
                       {"onClick", &panel->onClick},
                       {"onPointerDown", &panel->onPointerDown}}));
  EXPECT_EQ(FindEventField(*panel, "onPointerDown"), &panel->onPointerDown);
  EXPECT_EQ(FindEventField(*panel, "title"), nullptr) << "a field of another type";
  // Helper is registered with a method but no fields, so it has no events to list.
  auto* helper = world.engine().CreateGameObject("H")->AddComponent<loadertest::Helper>();
  EXPECT_TRUE(EventFieldsOf(*helper).empty());
}

}  // namespace
