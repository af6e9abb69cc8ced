#pragma once
// Dents from hard impacts, in the vehicle's own frame, and the mesh deformation they cause.
// Repair forgets every dent, which gives the meshes back their original vertices.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/vehicle/vehicle_settings.h"

namespace engine::vehicle {

struct Dent {
  Vec3 point{};      ///< where the hit landed, vehicle frame
  Vec3 direction{};  ///< into the body, unit length, vehicle frame
  float depth = 0;   ///< metres at the centre
};

class DamageModel {
 public:
  /// A hit at `point` pushing along `direction` with `closingSpeed` m/s. Returns true when it
  /// was hard enough to dent.
  bool Hit(const VehicleSettings& s, Vec3 point, Vec3 direction, float closingSpeed);
  /// Forgets every dent.
  void Repair();

  const std::vector<Dent>& Dents() const { return dents_; }
  /// Sum of all dent depths ever taken since the last repair, metres.
  float Amount() const { return amount_; }
  /// Changes whenever the dents change, so a mesh is deformed again only then.
  std::uint32_t Version() const { return version_; }

  /// Moves each vertex of `original` by the dents around it (linear fall-off over the dent
  /// radius, no vertex further than the maximum depth) and writes the result to `out`.
  void Deform(const VehicleSettings& s, std::span<const Vec3> original, std::span<Vec3> out) const;

 private:
  std::vector<Dent> dents_;
  float amount_ = 0;
  std::uint32_t version_ = 0;
};

}  // namespace engine::vehicle
