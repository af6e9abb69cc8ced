/*
 * Feeds hits to the damage model and checks the dents it stores and the vertices it moves. A hit
 * adds a dent, Deform writes a bent copy of an undamaged mesh from the stored dents, and Version
 * tells a caller when that copy is out of date.
 */
#include "platform/vehicle/damage_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::vehicle {
namespace {

TEST(DamageModelTest, OnlyHardHitsDentAndDeeperWithSpeedUpToTheLimit) {
  VehicleSettings s;  // threshold 4 m/s, 0.015 m per m/s, at most 0.15
  DamageModel d;
  EXPECT_FALSE(d.Hit(s, {0, 0, 2}, {0, 0, -1}, 3.9f));
  // A zero direction cannot be normalised, so even a fast hit is refused.
  EXPECT_FALSE(d.Hit(s, {0, 0, 2}, {0, 0, 0}, 20));
  EXPECT_EQ(d.Version(), 0u);
  EXPECT_TRUE(d.Hit(s, {0, 0, 2}, {0, 0, -3}, 8));
  // (8 - 4) * 0.015 = 0.06. At speed 100 the same sum gives 1.44, which is cut to 0.15.
  EXPECT_NEAR(d.Dents().back().depth, 0.06f, 1e-5f);
  EXPECT_FLOAT_EQ(d.Dents().back().direction.z, -1.0f);
  EXPECT_TRUE(d.Hit(s, {0, 0, 2}, {0, 0, -1}, 100));
  EXPECT_FLOAT_EQ(d.Dents().back().depth, 0.15f);
  EXPECT_NEAR(d.Amount(), 0.21f, 1e-5f);
}

TEST(DamageModelTest, DeformMovesNearVerticesAndRepairGivesTheOriginalBack) {
  VehicleSettings s;
  s.dentRadius = 1.0f;
  const std::vector<Vec3> mesh = {{0, 0, 2}, {0.5f, 0, 2}, {0, 0, -2}};
  std::vector<Vec3> out(mesh.size());
  DamageModel d;
  d.Hit(s, {0, 0, 2}, {0, 0, -1}, 8);    // 0.06 deep
  d.Hit(s, {0, 0, 2}, {0, 0, -1}, 100);  // 0.15 more, but no vertex goes past 0.15
  d.Deform(s, mesh, out);
  EXPECT_NEAR(out[0].z, 2 - 0.15f, 1e-5f);
  EXPECT_NEAR(out[1].z, 2 - 0.105f, 1e-5f);  // half way out: half of 0.21
  EXPECT_EQ(out[2], mesh[2]);                // far side untouched
  std::uint32_t v = d.Version();
  d.Repair();
  // Repair also counts as a change, so a mesh built from the old dents is known to be stale.
  EXPECT_NE(d.Version(), v);
  d.Deform(s, mesh, out);
  EXPECT_EQ(out, mesh);
  EXPECT_EQ(d.Amount(), 0.0f);
}

TEST(DamageModelTest, KeepsOnlyTheNewestDents) {
  VehicleSettings s;
  s.maxDents = 2;
  DamageModel d;
  for (float z : {1.0f, 2.0f, 3.0f}) d.Hit(s, {0, 0, z}, {0, 0, -1}, 10);
  ASSERT_EQ(d.Dents().size(), 2u);
  // The hit at z = 1 was dropped; the rest stay oldest first.
  EXPECT_EQ(d.Dents()[0].point.z, 2.0f);
  EXPECT_EQ(d.Dents()[1].point.z, 3.0f);
}

}  // namespace
}  // namespace engine::vehicle
