/*
 * Checks that a handle, made of an index and a generation, stops resolving once its entry is
 * removed, even after the slot is reused.
 */
#include "platform/render/slot_pool.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::render {
namespace {

// Never defined: it only serves as a type parameter for the pool and its handles.
struct Tag;

TEST(SlotPool, StaleHandlesNeverReachTheSlotsNextOccupant) {
  SlotPool<std::string, Tag> pool;
  auto a = pool.Add("first");
  auto b = pool.Add("second");
  ASSERT_NE(pool.Get(a), nullptr);
  EXPECT_EQ(*pool.Get(b), "second");

  std::string removed;
  ASSERT_TRUE(pool.Remove(a, removed));
  EXPECT_EQ(removed, "first");
  EXPECT_EQ(pool.Get(a), nullptr);
  EXPECT_FALSE(pool.Remove(a, removed)) << "double destroy";

  auto c = pool.Add("third");  // reuses a's slot
  EXPECT_EQ(c.index, a.index);
  EXPECT_NE(c.generation, a.generation);
  EXPECT_EQ(pool.Get(a), nullptr);
  EXPECT_EQ(*pool.Get(c), "third");

  EXPECT_EQ(pool.Get(Handle<Tag>{}), nullptr);
  // Index 99 lies beyond the two slots in use, so lookup must yield null.
  EXPECT_EQ(pool.Get(Handle<Tag>{99, 1}), nullptr);
  int live = 0;
  pool.ForEach([&](std::string&) { ++live; });
  EXPECT_EQ(live, 2);
}

}  // namespace
}  // namespace engine::render
