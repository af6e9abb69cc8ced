/*
 * Finds a drivable path by growing a tree of short arcs from the start, cheapest estimated total
 * first, until a state lies in the goal or a clear curve from one reaches its centre. Plan builds
 * one Search, whose Run pops states, tries Approach on those near the goal and otherwise lets
 * Expand add their successors. Nodes are kept by index: closed_ holds the cheapest known node of a
 * cell and open_ holds candidates, some of them outdated. Arcs are driven at the rear axle, while
 * stored poses are the car's reference point, so the helpers convert between the two. SplitAtCusps
 * later cuts the finished path where the direction changes.
 */
#include "autopilot/planner/hybrid_astar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_map>

#include "autopilot/planner/guide_grid.h"
#include "autopilot/planner/reeds_shepp.h"

namespace game::autopilot {

namespace {

constexpr double kSample = 0.25;  // metres between the poses of a path and of a collision test
constexpr double kSteers[] = {-1, -0.5, 0, 0.5, 1};

// Heading 0 looks along +z, so the sine moves x and the cosine moves z. With rearAxle -1.3 a car
// at (0, 0) heading 0 has its axle at (0, -1.3).
Pose RearAxle(const CarShape& car, const Pose& p) {
  return {p.x + car.rearAxle * std::sin(p.heading), p.z + car.rearAxle * std::cos(p.heading),
          p.heading};
}
Pose FromRearAxle(const CarShape& car, const Pose& r) {
  return {r.x - car.rearAxle * std::sin(r.heading), r.z - car.rearAxle * std::cos(r.heading),
          r.heading};
}

// A pose reached at the rear axle, as the car's reference point with its footprint: one sine
// and cosine serve both, which the search needs for every sample of every move.
struct Placed {
  Pose pose;
  BoxFrame foot;
};
Placed PlaceFromRearAxle(const CarShape& car, const Pose& r, double margin) {
  const double s = std::sin(r.heading), c = std::cos(r.heading);
  const Pose p{r.x - car.rearAxle * s, r.z - car.rearAxle * c, r.heading};
  return {p, Footprint(car, p, s, c, margin)};
}

struct Node {
  Pose pose;
  double g = 0;
  int parent = -1;
  int direction = 1;
  double steer = 0;  // share of the lock of the move that led here
};

class Search {
 public:
  Search(const ObstacleMap& map, const CarShape& car, const Goal& goal, const PlannerSettings& s)
      : map_(map),
        car_(car),
        goal_(goal),
        s_(s),
        guide_(map, s.cell, std::max(0.0, car.halfWidth - 0.3), goal.area.cx, goal.area.cz),
        kMax_(std::tan(car.maxSteer) / car.wheelbase) {}

  // The order matters: the start is tested for collision and reachability before it is keyed and
  // pushed. A Search serves a single run, as nothing here clears the lists first.
  PlanResult Run(const Pose& start) {
    PlanResult result;
    if (Blocked(start)) return result.why = "the start touches an obstacle", result;
    if (guide_.Distance(start.x, start.z) >= GuideGrid::kUnreachable)
      return result.why = "the goal cannot be reached from the start", result;
    nodes_.push_back({start, 0, -1, 1, 0});
    Push(0);
    while (!open_.empty()) {
      const int i = open_.top().second;
      open_.pop();
      // A cheaper node may have taken over this cell after the entry was queued. The queue cannot
      // drop entries, so the outdated one is skipped here and does not count as expanded.
      if (closed_[Key(nodes_[i])] != i) continue;
      if (++result.expanded > s_.maxExpansions) break;
      const Node n = nodes_[i];
      if (AtGoal(n.pose)) return Finish(i, {}, result);
      const double h = guide_.Distance(n.pose.x, n.pose.z);
      // Within 8 m of guide distance each expanded state tries the curves; farther out just
      // expansions 1, 5, 9 and so on do, because solving and sampling them is costly.
      if (h < s_.approachWithin && (h < 8 || result.expanded % 4 == 1)) {
        std::vector<PathPoint> approach;
        if (Approach(n, approach)) return Finish(i, std::move(approach), result);
      }
      Expand(i);
    }
    result.why = result.expanded > s_.maxExpansions
                     ? "no path found within " + std::to_string(s_.maxExpansions) + " states"
                     : "every way to the goal is blocked";
    return result;
  }

 private:
  bool Blocked(const Pose& p) const { return map_.Blocked(Footprint(car_, p, s_.margin)); }

  bool AtGoal(const Pose& p) const {
    if (!goal_.area.Contains(p.x, p.z)) return false;
    for (double h : goal_.headings)
      if (std::fabs(WrapAngle(p.heading - h)) <= goal_.tolerance) return true;
    return false;
  }

  // Packs column, row, heading bin and direction into one number; distinct states stay distinct
  // while rows are below 100000 and headingBins is at most 512. Arrivals in forward and reverse
  // get separate keys because their next moves cost differently.
  std::uint64_t Key(const Node& n) const {
    const auto c = static_cast<std::uint64_t>(std::floor((n.pose.x - map_.MinX()) / s_.cell));
    const auto r = static_cast<std::uint64_t>(std::floor((n.pose.z - map_.MinZ()) / s_.cell));
    double turns = n.pose.heading / (2 * kPi);
    // Brings any heading into one turn: -0.1 rad is -0.016 turns, becomes 0.984 and falls in bin
    // 70 of 72. The modulo below catches a value rounded up to a whole turn.
    turns -= std::floor(turns);
    const auto h = static_cast<std::uint64_t>(turns * s_.headingBins) % s_.headingBins;
    return (((c * 100000 + r) * 512 + h) << 1) | (n.direction > 0 ? 1u : 0u);
  }

  // The node must already be in nodes_. It takes over its cell at once, which is what makes the
  // older queue entry of that cell outdated.
  void Push(int i) {
    const Node& n = nodes_[i];
    closed_[Key(n)] = i;
    const double h = guide_.Distance(n.pose.x, n.pose.z);
    open_.push({n.g + s_.guideWeight * h, i});
  }

  // Tries ten moves, five steerings in both directions, and keeps those that are clear, not walled
  // off and cheaper than what their cell already has.
  void Expand(int i) {
    // Every move starts from the same rear axle, so its trigonometry is done once here.
    const double sinH = std::sin(nodes_[i].pose.heading), cosH = std::cos(nodes_[i].pose.heading);
    const Pose rear{nodes_[i].pose.x + car_.rearAxle * sinH,
                    nodes_[i].pose.z + car_.rearAxle * cosH, nodes_[i].pose.heading};
    for (int dir : {1, -1}) {
      for (double steer : kSteers) {
        // Fetched anew for each move, since the push_back below may reallocate nodes_ and leave an
        // older reference dangling.
        const Node& from = nodes_[i];
        const double k = steer * kMax_;
        // A 1 m step gives 4 checks, at 0.25, 0.5, 0.75 and 1 m. After a clear loop p is the last
        // of them, the end of the move.
        const int checks = static_cast<int>(std::ceil(s_.step / kSample));
        Pose p = from.pose;
        bool clear = true;
        for (int c = 1; c <= checks && clear; ++c) {
          const Placed at = PlaceFromRearAxle(
              car_, Drive(rear, sinH, cosH, k, dir * s_.step * c / checks), s_.margin);
          p = at.pose;
          clear = !map_.Blocked(at.foot);
        }
        if (!clear) continue;
        Node next{p, from.g, i, dir, steer};
        // With the default settings a reverse move at full lock after a straight one costs 1.6 +
        // 0.1 + 0.3 = 2.0, plus 5 if it also changes direction.
        next.g += s_.step * (dir < 0 ? s_.reverseCost : 1) +
                  s_.steerCost * std::fabs(steer) * s_.step +
                  s_.steerChangeCost * std::fabs(steer - from.steer);
        // The start has no parent and so no direction of arrival: setting off backwards is not
        // charged as a switch.
        if (from.parent >= 0 && dir != from.direction) next.g += s_.switchCost;
        if (guide_.Distance(p.x, p.z) >= GuideGrid::kUnreachable) continue;
        const std::uint64_t key = Key(next);
        auto it = closed_.find(key);
        if (it != closed_.end() && nodes_[it->second].g <= next.g) continue;
        nodes_.push_back(next);
        Push(static_cast<int>(nodes_.size()) - 1);
      }
    }
  }

  // A Reeds-Shepp curve from `n` to the goal's centre, sampled, if it is clear.
  bool Approach(const Node& n, std::vector<PathPoint>& out) const {
    const double radius = 1 / kMax_;
    std::optional<Curve> best;
    for (double h : goal_.headings) {
      Pose target = RearAxle(car_, {goal_.area.cx, goal_.area.cz, h});
      std::optional<Curve> c = ShortestCurve(RearAxle(car_, n.pose), target, radius);
      // Curves no shorter than the best clear one are not sampled. A shorter one that turns out
      // blocked leaves the earlier result in place.
      if (c && (!best || c->Length() < best->Length())) {
        std::vector<PathPoint> samples;
        SampleCurve(RearAxle(car_, n.pose), *c, radius, kSample, samples);
        bool clear = true;
        for (PathPoint& p : samples) {
          const Placed at = PlaceFromRearAxle(car_, p.pose, s_.margin);
          // The samples come as rear axle poses; they are turned into reference poses in place, as
          // the rest of the path holds those.
          p.pose = at.pose;
          if (map_.Blocked(at.foot)) {
            clear = false;
            break;
          }
        }
        if (clear) best = c, out = std::move(samples);
      }
    }
    return best.has_value();
  }

  // Follows the parents back to the start, whose parent is -1, then drives each move again from
  // its parent's pose at the spacing of the collision test.
  PlanResult Finish(int last, std::vector<PathPoint> approach, PlanResult& result) const {
    std::vector<int> chain;
    for (int i = last; i >= 0; i = nodes_[i].parent) chain.push_back(i);
    std::reverse(chain.begin(), chain.end());
    std::vector<PathPoint>& path = result.path;
    const int first = chain.size() > 1 ? nodes_[chain[1]].direction : 1;
    path.push_back({nodes_[chain[0]].pose, first, 0});
    for (std::size_t c = 1; c < chain.size(); ++c) {
      const Node& n = nodes_[chain[c]];
      const Pose from = nodes_[n.parent].pose;
      const double k = n.steer * kMax_;
      const int steps = static_cast<int>(std::ceil(s_.step / kSample));
      for (int j = 1; j <= steps; ++j)
        path.push_back({MoveCar(car_, from, k, n.direction * s_.step * j / steps), n.direction, k});
    }
    // The curve's first sample repeats the last node's pose, so it is left out.
    if (!approach.empty()) path.insert(path.end(), approach.begin() + 1, approach.end());
    result.found = true;
    return result;
  }

  // The map, car, goal and settings are held by reference and must outlive the search.
  const ObstacleMap& map_;
  const CarShape& car_;
  const Goal& goal_;
  const PlannerSettings& s_;
  GuideGrid guide_;
  // Curvature at full lock: tan(0.6) / 2.6 is about 0.26 per metre, a radius of about 3.8 m.
  double kMax_;
  std::vector<Node> nodes_;
  std::unordered_map<std::uint64_t, int> closed_;
  std::priority_queue<std::pair<double, int>, std::vector<std::pair<double, int>>, std::greater<>>
      open_;
};

}  // namespace

Pose MoveCar(const CarShape& car, const Pose& pose, double curvature, double length) {
  return FromRearAxle(car, Drive(RearAxle(car, pose), curvature, length));
}

PlanResult Plan(const ObstacleMap& map, const CarShape& car, const Pose& start, const Goal& goal,
                const PlannerSettings& settings) {
  Search search(map, car, goal, settings);
  return search.Run(start);
}

// Directions 1, 1, 1, -1, -1 give the points 0 to 2 and 2 to 4: the cusp belongs to both parts. An
// empty path gives no parts.
std::vector<std::vector<PathPoint>> SplitAtCusps(const std::vector<PathPoint>& path) {
  std::vector<std::vector<PathPoint>> parts;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // A point's direction is how the car arrives there; the first point takes its successor's.
    const int dir = i == 0 && path.size() > 1 ? path[1].direction : path[i].direction;
    if (parts.empty() || parts.back().back().direction != dir) {
      std::vector<PathPoint> part;
      if (!parts.empty()) part.push_back(parts.back().back());  // the cusp starts the next part
      parts.push_back(std::move(part));
    }
    PathPoint p = path[i];
    p.direction = dir;
    parts.back().push_back(p);
  }
  // The copied cusp still carries the direction of the part before it. PathFollower reads a part's
  // direction from its first point, so it is corrected here.
  for (auto& part : parts)
    if (part.size() > 1) part.front().direction = part[1].direction;
  return parts;
}

}  // namespace game::autopilot
