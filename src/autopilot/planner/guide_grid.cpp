/*
 * Works out, once per goal, how far each grid cell is from the goal around the obstacles, so that
 * a later query is a single array read. The constructor marks cells whose centre lies in a widened
 * obstacle, then spreads outwards from the goal with Dijkstra's algorithm in eight directions. The
 * car's heading and turning circle play no part.
 */
#include "autopilot/planner/guide_grid.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace game::autopilot {

GuideGrid::GuideGrid(const ObstacleMap& map, double cell, double clearance, double goalX,
                     double goalZ)
    : minX_(map.MinX()), minZ_(map.MinZ()), cell_(cell) {
  columns_ = std::max(1, static_cast<int>(std::ceil((map.MaxX() - minX_) / cell)));
  rows_ = std::max(1, static_cast<int>(std::ceil((map.MaxZ() - minZ_) / cell)));
  std::vector<char> blocked(static_cast<std::size_t>(columns_) * rows_, 0);
  for (OrientedBox b : map.Boxes()) {
    b.halfX += clearance;
    b.halfZ += clearance;
    const double reach = std::hypot(b.halfX, b.halfZ);
    // Only cells within the box's half diagonal are tested, clamped to the grid.
    const int c0 = std::max(0, static_cast<int>((b.cx - reach - minX_) / cell));
    const int c1 = std::min(columns_ - 1, static_cast<int>((b.cx + reach - minX_) / cell));
    const int r0 = std::max(0, static_cast<int>((b.cz - reach - minZ_) / cell));
    const int r1 = std::min(rows_ - 1, static_cast<int>((b.cz + reach - minZ_) / cell));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (b.Contains(minX_ + (c + 0.5) * cell, minZ_ + (r + 0.5) * cell))
          blocked[r * columns_ + c] = 1;
  }
  distance_.assign(blocked.size(), kUnreachable);
  // A goal outside the map is moved to the nearest edge cell.
  const int gc = std::clamp(static_cast<int>((goalX - minX_) / cell), 0, columns_ - 1);
  const int gr = std::clamp(static_cast<int>((goalZ - minZ_) / cell), 0, rows_ - 1);
  using Item = std::pair<double, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  // The goal cell is seeded even when blocked, so a finish tight against an obstacle can still be
  // reached from its free neighbours.
  distance_[gr * columns_ + gc] = 0;
  open.push({0, gr * columns_ + gc});
  const double diagonal = cell * std::sqrt(2.0);
  while (!open.empty()) {
    auto [d, i] = open.top();
    open.pop();
    // A cell is pushed again whenever its distance improves; the outdated entries are skipped
    // here.
    if (d > distance_[i]) continue;
    const int r = i / columns_, c = i % columns_;
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        if (!dr && !dc) continue;
        const int nr = r + dr, nc = c + dc;
        if (nr < 0 || nc < 0 || nr >= rows_ || nc >= columns_) continue;
        const int n = nr * columns_ + nc;
        if (blocked[n]) continue;
        const double nd = d + (dr && dc ? diagonal : cell);
        if (nd < distance_[n]) {
          distance_[n] = nd;
          open.push({nd, n});
        }
      }
    }
  }
}

double GuideGrid::Distance(double x, double z) const {
  // Rounding down matters left of the map: -0.4 cells becomes -1 and is rejected, where a plain
  // cast would give column 0.
  const int c = static_cast<int>(std::floor((x - minX_) / cell_));
  const int r = static_cast<int>(std::floor((z - minZ_) / cell_));
  if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return kUnreachable;
  return distance_[r * columns_ + c];
}

}  // namespace game::autopilot
