#pragma once
// The player's agreement to personalised ads and to analytics leaving the machine: stored in the
// settings store and told to the ad SDK at once. The analytics queue reads the stored value
// before each delivery.
namespace game {

void RecordConsent(bool agreed);

}  // namespace game
