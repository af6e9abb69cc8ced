/*
 * Answers whether a rectangle hits an obstacle or leaves the area, using a grid of 2 m buckets so
 * that just the obstacles nearby are compared. The constructor enters each obstacle in the buckets
 * its extent touches; Blocked visits the buckets under the tested box. Footprint turns a car pose
 * into such a box.
 */
#include "autopilot/planner/obstacle_map.h"

#include <algorithm>

namespace game::autopilot {

OrientedBox Footprint(const CarShape& car, const Pose& p, double margin) {
  const BoxFrame f = Footprint(car, p, std::sin(p.heading), std::cos(p.heading), margin);
  return {f.cx, f.cz, f.halfX, f.halfZ, p.heading};
}

BoxFrame Footprint(const CarShape& car, const Pose& p, double s, double c, double margin) {
  // The reference point need not be the middle of the car: a front of 3 and a back of -1 put the
  // centre 1 m ahead.
  const double mid = (car.front + car.back) / 2;
  BoxFrame f;
  f.cx = p.x + mid * s, f.cz = p.z + mid * c;
  f.halfX = car.halfWidth + margin, f.halfZ = (car.front - car.back) / 2 + margin;
  f.s = s, f.c = c;
  return f;
}

ObstacleMap::ObstacleMap(std::vector<OrientedBox> boxes, double minX, double minZ, double maxX,
                         double maxZ)
    : boxes_(std::move(boxes)), minX_(minX), minZ_(minZ), maxX_(maxX), maxZ_(maxZ) {
  columns_ = std::max(1, static_cast<int>(std::ceil((maxX_ - minX_) / kBucket)));
  rows_ = std::max(1, static_cast<int>(std::ceil((maxZ_ - minZ_) / kBucket)));
  buckets_.assign(static_cast<std::size_t>(columns_) * rows_, {});
  for (const OrientedBox& b : boxes_) frames_.emplace_back(b);
  for (int i = 0; i < static_cast<int>(frames_.size()); ++i) {
    double x0, z0, x1, z1;
    frames_[i].Extent(x0, z0, x1, z1);
    for (int r = BucketZ(z0); r <= BucketZ(z1); ++r)
      for (int c = BucketX(x0); c <= BucketX(x1); ++c) buckets_[r * columns_ + c].push_back(i);
  }
}

// Positions outside the area land in the edge buckets, so the index stays valid.
int ObstacleMap::BucketX(double x) const {
  return std::clamp(static_cast<int>((x - minX_) / kBucket), 0, columns_ - 1);
}
int ObstacleMap::BucketZ(double z) const {
  return std::clamp(static_cast<int>((z - minZ_) / kBucket), 0, rows_ - 1);
}

bool ObstacleMap::Blocked(const OrientedBox& b) const {
  return Blocked(BoxFrame(b));
}

bool ObstacleMap::Blocked(const BoxFrame& box) const {
  double x0, z0, x1, z1;
  box.Extent(x0, z0, x1, z1);
  // Comes before the bucket lookup, which a default map without buckets could not serve.
  if (x0 < minX_ || z0 < minZ_ || x1 > maxX_ || z1 > maxZ_) return true;
  const int c0 = BucketX(x0), c1 = BucketX(x1);
  for (int r = BucketZ(z0); r <= BucketZ(z1); ++r)
    for (int c = c0; c <= c1; ++c)
      for (int i : buckets_[r * columns_ + c])
        if (Overlap(box, frames_[i])) return true;
  return false;
}

}  // namespace game::autopilot
