#pragma once
#include "platform/ads/ad_types.h"

namespace engine::ads {

/// Receives the SDK's events. They arrive only from inside AdSdk::Pump, on the thread that
/// pumps (the engine's main thread, between frames). Every method has an empty default.
class AdSdkListener {
 public:
  virtual ~AdSdkListener() = default;
  virtual void OnConfigurationLoaded() {}
  virtual void OnConfigurationFailed(const AdError& /*error*/) {}
  virtual void OnAdAvailable(const AdEvent& /*event*/) {}
  virtual void OnAdNotAvailable(const AdEvent& /*event*/) {}
  virtual void OnAdError(const AdEvent& /*event*/) {}
  virtual void OnRewardValidated(const AdReward& /*reward*/) {}
};

}  // namespace engine::ads
