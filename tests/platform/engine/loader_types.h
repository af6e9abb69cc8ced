/*
 * Provides sample behaviours, a record, an enum and an asset, together with the registration that
 * lets data files name them and their members. Panel carries fields of many shapes, and the
 * methods of Panel and Helper write their object's name and argument to the shared list from
 * Calls(), so a test can build objects from text, fire events and compare what arrived.
 * RegisterLoaderTypes has to run before data naming these types is built.
 */
#pragma once
// Component, record and asset types that exercise every field codec of the data files.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"

namespace loadertest {

// Angry is 5 although it is the second name, so reading a position in place of the registered
// value would give 1 and be noticed.
enum class Mood { Calm = 0, Angry = 5 };

// Used in Panel both as a single nested record and as the element of a list. speed starts at 1, so
// a record left at its defaults differs from a zeroed one.
struct Settings {
  float speed = 1;
  std::string label;
  std::vector<int> steps;
};

/// What each receiver was called with, in order.
inline std::vector<std::string>& Calls() {
  // A static inside an inline function is one object for the whole program, so every source file
  // that includes this header shares the list. It grows until a test clears it.
  static std::vector<std::string> c;
  return c;
}

// Every field from flag to onPointerDown is registered and can be set from a file. The two AtAwake
// members are not, so only Awake changes them.
class Panel : public engine::Behaviour {
  VH_COMPONENT(Panel)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  double ratio = 0;
  std::string title;
  Mood mood = Mood::Calm;
  engine::Vec2 size;
  engine::Vec3 offset;
  engine::Quat turn;
  engine::Color tint;
  std::vector<int> list;
  Settings settings;
  std::vector<Settings> stages;
  engine::Ref<engine::GameObject> other;
  // Refers to a component, whereas other refers to a whole GameObject.
  engine::Ref<Panel> peer;
  std::vector<engine::Ref<engine::GameObject>> items;
  // A plain pointer, which unlike a Ref does not turn empty when its object is destroyed.
  engine::GameObject* raw = nullptr;
  std::shared_ptr<engine::Template> spawn;
  engine::Event onClick;
  engine::Event onPointerDown;

  // What Awake saw, to show every field and reference is set before any Awake.
  int countAtAwake = -1;
  bool otherSetAtAwake = false;
  // countAtAwake starts at -1, so an Awake that saw a count of 0 can be told from one that never
  // ran.
  void Awake() override {
    countAtAwake = count;
    otherSetAtAwake = static_cast<bool>(other);
    Calls().push_back(gameObject()->name + ".Awake");
  }

  void OnPress_Close() { Calls().push_back(gameObject()->name + ".OnPress_Close"); }
  void Add(int n) { Calls().push_back(gameObject()->name + ".Add(" + std::to_string(n) + ")"); }
  void SetFlag(bool on) {
    Calls().push_back(gameObject()->name + ".SetFlag(" + (on ? "true" : "false") + ")");
  }
  void Say(std::string s) { Calls().push_back(gameObject()->name + ".Say(" + s + ")"); }
};

/// A second type with a method of the same name, to show "type" picks the receiver.
class Helper : public engine::Behaviour {
  VH_COMPONENT(Helper)
 public:
  // The extra ".Helper" in the entry tells this receiver from Panel's Add on the same object:
  // "Screen.Helper.Add(4)" against "Screen.Add(3)".
  void Add(int n) {
    Calls().push_back(gameObject()->name + ".Helper.Add(" + std::to_string(n) + ")");
  }
};

/// A type whose only methods come from its registered base.
class FancyPanel : public Panel {
  VH_COMPONENT(FancyPanel)
};

class LevelInfo : public engine::DataAsset {
 public:
  int level = 0;
  std::string title;
  Mood weather = Mood::Calm;
  // Lets one asset point at another of its own type. Ownership is shared, so assets that point at
  // each other in a ring would keep one another alive.
  std::shared_ptr<LevelInfo> next;
  Settings settings;
};

// May be called again on the same registry: Panel's "Add" is still listed once afterwards.
inline void RegisterLoaderTypes() {
  auto& r = engine::Registry::Get();
  r.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
  r.Record<Settings>("Settings")
      .Field("speed", &Settings::speed)
      .Field("label", &Settings::label)
      .Field("steps", &Settings::steps);
  r.Component<Panel>()
      .Field("flag", &Panel::flag)
      .Field("count", &Panel::count)
      .Field("speed", &Panel::speed)
      .Field("ratio", &Panel::ratio)
      .Field("title", &Panel::title)
      .Field("mood", &Panel::mood)
      .Field("size", &Panel::size)
      .Field("offset", &Panel::offset)
      .Field("turn", &Panel::turn)
      .Field("tint", &Panel::tint)
      .Field("list", &Panel::list)
      .Field("settings", &Panel::settings)
      .Field("stages", &Panel::stages)
      .Field("other", &Panel::other)
      .Field("peer", &Panel::peer)
      .Field("items", &Panel::items)
      .Field("raw", &Panel::raw)
      .Field("spawn", &Panel::spawn)
      .Field("onClick", &Panel::onClick)
      .Field("onPointerDown", &Panel::onPointerDown)
      .Method("OnPress_Close", &Panel::OnPress_Close)
      .Method("Add", &Panel::Add)
      .Method("SetFlag", &Panel::SetFlag)
      .Method("Say", &Panel::Say);
  r.Component<Helper>().Method("Add", &Helper::Add);
  // Naming Panel as the base is enough for its fields and methods to be found on a FancyPanel, so
  // none are repeated here.
  r.Component<FancyPanel, Panel>();
  r.Asset<LevelInfo, engine::DataAsset>("LevelInfo")
      .Field("level", &LevelInfo::level)
      .Field("title", &LevelInfo::title)
      .Field("weather", &LevelInfo::weather)
      .Field("next", &LevelInfo::next)
      .Field("settings", &LevelInfo::settings);
}

}  // namespace loadertest
