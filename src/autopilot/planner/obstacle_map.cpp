#include "autopilot/planner/obstacle_map.h"

#include <algorithm>

namespace game::autopilot {

namespace {

void Extent(const OrientedBox& b, double& x0, double& z0, double& x1, double& z1) {
  x0 = z0 = 1e300;
  x1 = z1 = -1e300;
  for (int sx : {-1, 1}) {
    for (int sz : {-1, 1}) {
      double x, z;
      b.Corner(sx, sz, x, z);
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      z0 = std::min(z0, z), z1 = std::max(z1, z);
    }
  }
}

}  // namespace

OrientedBox Footprint(const CarShape& car, const Pose& p, double margin) {
  const double mid = (car.front + car.back) / 2;
  return {p.x + mid * std::sin(p.heading), p.z + mid * std::cos(p.heading), car.halfWidth + margin,
          (car.front - car.back) / 2 + margin, p.heading};
}

ObstacleMap::ObstacleMap(std::vector<OrientedBox> boxes, double minX, double minZ, double maxX,
                         double maxZ)
    : boxes_(std::move(boxes)), minX_(minX), minZ_(minZ), maxX_(maxX), maxZ_(maxZ) {
  columns_ = std::max(1, static_cast<int>(std::ceil((maxX_ - minX_) / kBucket)));
  rows_ = std::max(1, static_cast<int>(std::ceil((maxZ_ - minZ_) / kBucket)));
  buckets_.assign(static_cast<std::size_t>(columns_) * rows_, {});
  for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
    double x0, z0, x1, z1;
    Extent(boxes_[i], x0, z0, x1, z1);
    for (int r = BucketZ(z0); r <= BucketZ(z1); ++r)
      for (int c = BucketX(x0); c <= BucketX(x1); ++c) buckets_[r * columns_ + c].push_back(i);
  }
}

int ObstacleMap::BucketX(double x) const {
  return std::clamp(static_cast<int>((x - minX_) / kBucket), 0, columns_ - 1);
}
int ObstacleMap::BucketZ(double z) const {
  return std::clamp(static_cast<int>((z - minZ_) / kBucket), 0, rows_ - 1);
}

bool ObstacleMap::Blocked(const OrientedBox& box) const {
  double x0, z0, x1, z1;
  Extent(box, x0, z0, x1, z1);
  if (x0 < minX_ || z0 < minZ_ || x1 > maxX_ || z1 > maxZ_) return true;
  const int c0 = BucketX(x0), c1 = BucketX(x1);
  for (int r = BucketZ(z0); r <= BucketZ(z1); ++r)
    for (int c = c0; c <= c1; ++c)
      for (int i : buckets_[r * columns_ + c])
        if (Overlap(box, boxes_[i])) return true;
  return false;
}

}  // namespace game::autopilot
