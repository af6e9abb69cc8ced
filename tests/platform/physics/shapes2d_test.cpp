/*
 * Checks the overlap test between placed circles and boxes against a table of cases, each tried in
 * both argument orders.
 */
#include "platform/physics/shapes2d.h"

#include <gtest/gtest.h>

namespace engine::physics {
namespace {

PlacedShape2D Circle(Vec2 c, float r) {
  return {true, c, r, {}, 0};
}
// Takes half extents and an angle in degrees: {1, 1} is a 2 by 2 box.
PlacedShape2D Rect(Vec2 c, Vec2 half, float angle = 0) {
  return {false, c, 0, half, angle};
}

TEST(Shapes2DTest, OverlapTable) {
  struct Case {
    const char* name;
    PlacedShape2D a, b;
    bool overlap;
  };
  // Touching is not overlap: radii 1 + 1 equal the distance 2. The turned box at {2.3, 2.3} would
  // fool a bounds-only check, as 2.3 - 1.414 = 0.886 lies within the other's extent of 1, yet
  // along the diagonal the centres are 3.25 apart against a reach of 1.414 + 1.
  const Case cases[] = {
      {"circles apart", Circle({0, 0}, 1), Circle({2.5f, 0}, 1), false},
      {"circles crossing", Circle({0, 0}, 1), Circle({1.5f, 1}, 1), true},
      {"circles just touching", Circle({0, 0}, 1), Circle({2, 0}, 1), false},
      {"circle beside box", Circle({2.2f, 0}, 1), Rect({0, 0}, {1, 1}), false},
      {"circle at box corner gap", Circle({1.8f, 1.8f}, 1), Rect({0, 0}, {1, 1}), false},
      {"circle reaches turned box corner", Circle({1.8f, 0}, 0.5f), Rect({0, 0}, {1, 1}, 45), true},
      {"circle inside box", Circle({0.2f, 0.1f}, 0.1f), Rect({0, 0}, {1, 1}), true},
      {"boxes apart", Rect({0, 0}, {1, 1}), Rect({2.5f, 0}, {1, 1}), false},
      {"boxes crossing", Rect({0, 0}, {1, 1}), Rect({1.5f, 1.5f}, {1, 1}), true},
      {"turned box misses by its diagonal", Rect({0, 0}, {1, 1}), Rect({2.3f, 2.3f}, {1, 1}, 45),
       false},
      {"turned box reaches with its corner", Rect({0, 0}, {1, 1}), Rect({2.3f, 0}, {1, 1}, 45),
       true},
      {"long thin box turned across", Rect({0, 0}, {0.2f, 3}, 90), Rect({2.5f, 0}, {0.5f, 0.5f}),
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(Overlaps(c.b, c.a), c.overlap) << c.name << " (swapped)";
  }
}

}  // namespace
}  // namespace engine::physics
