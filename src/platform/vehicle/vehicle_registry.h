#pragma once

namespace engine {

/// Registers VehicleController and VehicleCamera with their settings records, so a vehicle
/// template's data sets every tunable.
void RegisterVehicleTypes();

}  // namespace engine
