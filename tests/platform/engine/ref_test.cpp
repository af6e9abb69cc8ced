// Ref<T>: conversions between types are checked, an empty reference refuses to be used, and a
// freed slot never lets an old reference read the object that took the slot over.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "recorder.h"

using namespace engine;
using enginetest::Recorder;

namespace {

/// A sibling of Recorder: both are Behaviours, neither is the other.
class Sibling : public Behaviour {
  VH_COMPONENT(Sibling)
};

class Refs : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    Recorder::Register();
    Registry::Get().Component<Sibling>();
    EngineTest::SetUp();
  }
};

TEST_F(Refs, ConvertingReadsTheTargetOnlyWhenItIsOfTheNewType) {
  Recorder* recorder = eng->CreateGameObject("r")->AddComponent<Recorder>();
  Sibling* sibling = eng->CreateGameObject("s")->AddComponent<Sibling>();
  const Ref<Component> asRecorder(recorder), asSibling(sibling);

  EXPECT_EQ(Ref<Recorder>(asRecorder).get(), recorder);  // down to its own type
  EXPECT_EQ(Ref<Behaviour>(asRecorder).get(), recorder);
  EXPECT_FALSE(Ref<Recorder>(asSibling)) << "a Sibling is no Recorder";
  EXPECT_FALSE(Ref<Sibling>(Ref<Behaviour>(recorder)));
  EXPECT_EQ(Ref<Component>(Ref<Recorder>(recorder)).get(), recorder);  // up, as before
  EXPECT_FALSE(Ref<Recorder>(Ref<Component>()));
}

TEST_F(Refs, UsingAnEmptyReferenceThrowsNamingItsType) {
  GameObject* go = eng->CreateGameObject("gone");
  const Ref<GameObject> dead(go), never;
  Destroy(go);
  eng->Tick(1.0 / 60);
  for (const Ref<GameObject>* r : {&dead, &never}) {
    EXPECT_THROW((void)r->operator->(), std::logic_error);
    try {
      (void)**r;
      ADD_FAILURE() << "dereferenced an empty Ref";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find("engine::GameObject"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(dead.get(), nullptr) << "get() still only reads";
}

TEST_F(Refs, AnObjectInAFreedSlotIsNotReadThroughTheOldReference) {
  GameObject* first = eng->CreateGameObject("first");
  const Ref<GameObject> old(first);
  const ObjectId oldId = first->id();
  Destroy(first);
  eng->Tick(1.0 / 60);
  // Freed slots are handed out again first; the object or its Transform takes the old one.
  GameObject* second = eng->CreateGameObject("second");
  Object* heir = second->id().index == oldId.index ? static_cast<Object*>(second)
                                                   : static_cast<Object*>(second->transform());
  ASSERT_EQ(heir->id().index, oldId.index) << "the slot was reused";
  EXPECT_NE(heir->id().generation, oldId.generation);
  EXPECT_EQ(eng->objectTable().Find(oldId), nullptr);
  EXPECT_EQ(eng->objectTable().Find(heir->id()), heir);
  EXPECT_FALSE(old);
  EXPECT_EQ(Ref<GameObject>(second).get(), second);
}

TEST(ObjectTableSlots, TheGenerationWrapsRoundToOneAndStaleIdsStayDead) {
  ObjectTable table(std::numeric_limits<uint32_t>::max());
  int a = 0, b = 0, c = 0;
  auto* objA = reinterpret_cast<Object*>(&a);  // the table never looks inside its objects
  auto* objB = reinterpret_cast<Object*>(&b);
  auto* objC = reinterpret_cast<Object*>(&c);

  const ObjectId last = table.Add(objA);
  EXPECT_EQ(last.generation, std::numeric_limits<uint32_t>::max());
  table.Remove(last);
  const ObjectId wrapped = table.Add(objB);
  EXPECT_EQ(wrapped.index, last.index);
  EXPECT_EQ(wrapped.generation, 1u) << "0 never names a live object";
  EXPECT_EQ(table.Find(last), nullptr);
  EXPECT_EQ(table.Find(wrapped), objB);

  table.Remove(last);  // a stale id frees nothing
  EXPECT_EQ(table.Find(wrapped), objB);
  EXPECT_EQ(table.LiveCount(), 1u);
  table.Remove(wrapped);
  const ObjectId next = table.Add(objC);
  EXPECT_EQ(next.index, last.index);
  EXPECT_EQ(next.generation, 2u);
  EXPECT_EQ(table.Find(wrapped), nullptr);
  EXPECT_EQ(table.Find(ObjectId{next.index, 0}), nullptr);
}

}  // namespace
