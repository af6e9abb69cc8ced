/*
 * Runs a local ad network as a state machine that Pump drives. Calls from the game change the
 * phase, the slots or the ad on screen at once, but whatever listeners hear is queued in pending_
 * and delivered at the end of a Pump. Start must have finished before a load is accepted; the load
 * then counts down in its slot and is settled by a scripted error or a random draw. Showing an ad
 * copies the slot's data into banner_ or fullscreen_, which the renderer reads.
 */
#include "platform/ads/ad_sdk.h"

#include <algorithm>

#include "platform/engine/callback_guard.h"

namespace engine::ads {

namespace {

// Pumped time is a sum of frame times; never let 14.999999 seconds read as "not yet 15".
constexpr double kEpsilon = 1e-9;

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Subscript into the per-kind arrays of Overrides. These hold four entries, so the numeric value
// of a kind must stay within 0 to 3; adding a kind means growing them.
int Index(AdKind kind) {
  return static_cast<int>(kind);
}

std::uint64_t SystemSeed() {
  std::random_device rd;
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace

// --- test interface ---------------------------------------------------------------------------

void AdSdkTesting::SetFillRate(AdKind kind, double rate) {
  // Read when a load ends, so a new rate also decides loads that are already under way.
  sdk_.overrides_.fillRate[Index(kind)] = std::clamp(rate, 0.0, 1.0);
}
void AdSdkTesting::SetLoadLatency(AdKind kind, double seconds) {
  // Copied into the slot when a load is requested, so loads already under way keep their old
  // latency.
  sdk_.overrides_.loadLatency[Index(kind)] = std::max(0.0, seconds);
}
void AdSdkTesting::SetRewardValidates(bool validates) {
  sdk_.overrides_.rewardValidates = validates;
}
void AdSdkTesting::SetStartLatency(double seconds) {
  sdk_.overrides_.startLatency = std::max(0.0, seconds);
}
// Held until a Start that really begins consumes it; a Start ignored because the SDK is starting
// or loaded leaves it in place.
void AdSdkTesting::FailConfiguration(AdError error) {
  sdk_.overrides_.configurationError = std::move(error);
}
void AdSdkTesting::SetLoadError(AdKind kind, std::optional<AdError> error) {
  sdk_.overrides_.loadError[Index(kind)] = std::move(error);
}

// --- settings in effect -----------------------------------------------------------------------

double AdSdk::FillRate(AdKind kind) const {
  return overrides_.fillRate[Index(kind)].value_or(settings_.Kind(kind).fillRate);
}
double AdSdk::LoadLatency(AdKind kind) const {
  return overrides_.loadLatency[Index(kind)].value_or(settings_.Kind(kind).loadLatencySeconds);
}
bool AdSdk::RewardValidates() const {
  return overrides_.rewardValidates.value_or(settings_.rewardValidates);
}
double AdSdk::StartLatency() const {
  return overrides_.startLatency.value_or(settings_.startLatencySeconds);
}
double AdSdk::CloseAfter(AdKind kind) const {
  switch (kind) {
    case AdKind::kInterstitial:
      return settings_.interstitialCloseAfterSeconds;
    case AdKind::kVideo:
      return settings_.videoCloseAfterSeconds;
    default:
      return 0;  // a rewarded video may always be left, at the price of its reward
  }
}
double AdSdk::PlayLength(AdKind kind) const {
  switch (kind) {
    case AdKind::kVideo:
      return settings_.videoSeconds;
    case AdKind::kRewarded:
      return settings_.rewardedSeconds;
    default:
      return 0;
  }
}

// --- start-up and privacy ---------------------------------------------------------------------

AdSdk::AdSdk(AdSdkOptions options)
    : options_(std::move(options)), rng_(options_.seed.value_or(SystemSeed())) {}

void AdSdk::Record(AdCall call) {
  if (options_.recordCalls) calls_.push_back(std::move(call));
}

void AdSdk::SetUserSubjectToGdpr(ConsentStatus status) {
  Record({AdCallKind::kSetUserSubjectToGdpr, {}, {}, status});
  gdpr_ = status;
}

// Consent is sampled when an ad is requested and again when it is shown, and both must be yes for
// the ad to be personalised.
void AdSdk::SetConsentStatus(ConsentStatus status) {
  Record({AdCallKind::kSetConsent, {}, {}, status});
  consent_ = status;
}

void AdSdk::SetAgeRestrictedUser(ConsentStatus status) {
  Record({AdCallKind::kSetAgeRestrictedUser, {}, {}, status});
  ageRestricted_ = status;
}

void AdSdk::Start() {
  Record({AdCallKind::kStart});
  if (phase_ == Phase::kStarting || phase_ == Phase::kLoaded) return;
  phase_ = Phase::kStarting;
  startError_.reset();
  // A forced failure wins over in-memory settings, and those win over the file. An error is only
  // stored here; Pump reports it.
  if (overrides_.configurationError) {
    startError_ = std::move(overrides_.configurationError);
    // A moved-from optional still holds a value, so without this reset every later attempt would
    // fail as well.
    overrides_.configurationError.reset();
  } else if (options_.settings) {
    settings_ = *options_.settings;
  } else {
    AdSettingsResult loaded = LoadAdSettings(options_.settingsFile);
    if (loaded.settings) {
      settings_ = std::move(*loaded.settings);
    } else {
      startError_ = AdError{AdErrorCode::kConfiguration, loaded.error};
    }
  }
  // Computed after the settings are in, so that the latency they carry applies to this very start.
  // After a failure, the settings held before still supply it.
  startLeft_ = StartLatency();
}

// --- loading ----------------------------------------------------------------------------------

AdSdk::Slot* AdSdk::FindSlot(AdKind kind, const std::string& tag) {
  // The returned pointer leads into slots_, so it is good only until the next push_back there.
  // Slots are never erased, only emptied.
  for (Slot& slot : slots_) {
    if (slot.kind == kind && slot.tag == tag) return &slot;
  }
  return nullptr;
}

// A refused call returns nothing to its caller: the error waits in pending_, with whatever ad unit
// the settings know for it.
void AdSdk::QueueError(AdKind kind, const std::string& tag, AdErrorCode code, std::string message) {
  AdEvent event;
  event.kind = kind;
  event.placement = tag;
  event.adUnit = settings_.AdUnit(tag, kind).value_or("");
  event.error = AdError{code, std::move(message)};
  pending_.push_back(Failed{std::move(event)});
}

// Only a missing configuration or ad unit queues an error. A full-screen ad already loading or
// ready makes the request a silent no-op, so repeated requests do not restart its countdown.
void AdSdk::Load(AdKind kind, const std::string& tag, BannerSize size) {
  Record({AdCallKind::kLoad, kind, tag});
  if (phase_ != Phase::kLoaded) {
    QueueError(kind, tag, AdErrorCode::kNotStarted, "the ad SDK has not loaded its configuration");
    return;
  }
  const std::optional<std::string> unit = settings_.AdUnit(tag, kind);
  if (!unit) {
    QueueError(kind, tag, AdErrorCode::kUnknownPlacement,
               "no " + std::string(AdKindName(kind)) + " ad unit for placement \"" + tag + "\"");
    return;
  }
  Slot* slot = FindSlot(kind, tag);
  if (slot == nullptr) {
    slots_.push_back(Slot{kind, tag, *unit});
    slot = &slots_.back();
  }
  if (kind == AdKind::kBanner) {
    // A banner request always fetches a fresh banner; the old one leaves the screen.
    if (banner_ && banner_->placement == tag) banner_.reset();
  } else if (slot->state != SlotState::kEmpty) {
    return;  // already loading or ready: one ad per placement
  }
  // Reached with an empty slot or with a banner in any state, so a repeated banner request
  // restarts the countdown and takes a new place in the order.
  slot->adUnit = *unit;
  slot->state = SlotState::kLoading;
  slot->loadLeft = LoadLatency(kind);
  slot->requestOrder = nextRequestOrder_++;
  slot->personalised = consent_ == ConsentStatus::kYes;
  slot->size = size;
}

bool AdSdk::IsReady(AdKind kind, const std::string& tag) {
  Record({AdCallKind::kIsReady, kind, tag});
  if (phase_ != Phase::kLoaded) return false;
  const Slot* slot = FindSlot(kind, tag);
  return slot != nullptr && slot->state == SlotState::kReady;
}

void AdSdk::RequestBanner(BannerSize size, const std::string& tag) {
  Load(AdKind::kBanner, tag, size);
}
void AdSdk::LoadInterstitial(const std::string& tag) {
  Load(AdKind::kInterstitial, tag, {});
}
void AdSdk::LoadVideo(const std::string& tag) {
  Load(AdKind::kVideo, tag, {});
}
void AdSdk::LoadRewardedVideo(const std::string& tag) {
  Load(AdKind::kRewarded, tag, {});
}

bool AdSdk::IsBannerReady(const std::string& tag) {
  return IsReady(AdKind::kBanner, tag);
}
bool AdSdk::IsInterstitialReady(const std::string& tag) {
  return IsReady(AdKind::kInterstitial, tag);
}
bool AdSdk::IsVideoReady(const std::string& tag) {
  return IsReady(AdKind::kVideo, tag);
}
bool AdSdk::IsRewardedVideoReady(const std::string& tag) {
  return IsReady(AdKind::kRewarded, tag);
}

// --- showing ----------------------------------------------------------------------------------

void AdSdk::ShowBanner(BannerPosition position, const std::string& tag) {
  Record({AdCallKind::kShow, AdKind::kBanner, tag});
  if (phase_ != Phase::kLoaded) {
    QueueError(AdKind::kBanner, tag, AdErrorCode::kNotStarted,
               "the ad SDK has not loaded its configuration");
    return;
  }
  const Slot* slot = FindSlot(AdKind::kBanner, tag);
  if (slot == nullptr || slot->state != SlotState::kReady) {
    QueueError(AdKind::kBanner, tag, AdErrorCode::kNotReady,
               "no banner ready for placement \"" + tag + "\"");
    return;
  }
  // The slot stays ready, so the same banner can be hidden and shown again without a new request.
  // As there is one banner_, this also replaces another placement's banner.
  banner_ = BannerView{tag, slot->adUnit, slot->size, position,
                       slot->personalised && consent_ == ConsentStatus::kYes};
}

void AdSdk::HideBanner(const std::string& tag) {
  Record({AdCallKind::kHideBanner, AdKind::kBanner, tag});
  if (banner_ && banner_->placement == tag) banner_.reset();
}

void AdSdk::ShowFullscreen(AdKind kind, const std::string& tag) {
  Record({AdCallKind::kShow, kind, tag});
  if (phase_ != Phase::kLoaded) {
    QueueError(kind, tag, AdErrorCode::kNotStarted, "the ad SDK has not loaded its configuration");
    return;
  }
  if (fullscreen_) {
    QueueError(kind, tag, AdErrorCode::kAlreadyShowing, "a full-screen ad is already showing");
    return;
  }
  Slot* slot = FindSlot(kind, tag);
  if (slot == nullptr || slot->state != SlotState::kReady) {
    QueueError(kind, tag, AdErrorCode::kNotReady,
               "no " + std::string(AdKindName(kind)) + " ready for placement \"" + tag + "\"");
    return;
  }
  slot->state = SlotState::kEmpty;  // an ad is shown once; the next one must be loaded
  fullscreen_ =
      Showing{kind, tag, slot->adUnit, 0, slot->personalised && consent_ == ConsentStatus::kYes};
  // Ends the ad within this call, so IsFullscreenAdShowing is false again on return; a reward
  // still waits for the next Pump.
  if (options_.headless) EndFullscreen(/*watchedToEnd=*/true);
}

void AdSdk::ShowInterstitial(const std::string& tag) {
  ShowFullscreen(AdKind::kInterstitial, tag);
}
void AdSdk::ShowVideo(const std::string& tag) {
  ShowFullscreen(AdKind::kVideo, tag);
}
void AdSdk::ShowRewardedVideo(const std::string& tag) {
  ShowFullscreen(AdKind::kRewarded, tag);
}

// With a 15 second video closable after 5, 6 seconds shown give closeAvailable true, secondsLeft 9
// and watchedToEnd false. An interstitial closable after 5 has secondsLeft 3 after 2 seconds, and
// its watchedToEnd stays false.
std::optional<FullscreenAdView> AdSdk::FullscreenAd() const {
  if (!fullscreen_) return std::nullopt;
  const Showing& s = *fullscreen_;
  FullscreenAdView view;
  view.kind = s.kind;
  view.placement = s.placement;
  view.adUnit = s.adUnit;
  view.secondsShown = s.shown;
  view.personalised = s.personalised;
  const double closeAfter = CloseAfter(s.kind);
  // The tolerance lets ten steps of 0.1, which add up to slightly less than 1, count as a full
  // second.
  view.closeAvailable = s.shown + kEpsilon >= closeAfter;
  if (s.kind == AdKind::kInterstitial) {
    view.secondsLeft = std::max(0.0, closeAfter - s.shown);
  } else {
    const double length = PlayLength(s.kind);
    view.secondsLeft = std::max(0.0, length - s.shown);
    view.watchedToEnd = s.shown + kEpsilon >= length;
  }
  if (view.secondsLeft < kEpsilon) view.secondsLeft = 0;
  return view;
}

bool AdSdk::CloseFullscreenAd() {
  Record({AdCallKind::kCloseFullscreen});
  const std::optional<FullscreenAdView> view = FullscreenAd();
  if (!view || !view->closeAvailable) return false;
  EndFullscreen(view->watchedToEnd);
  return true;
}

// Needs an ad in fullscreen_, which it reads without a check; both callers see to that. A rewarded
// video queues a record however it ends, and does so before the reset because the record copies
// its placement and unit from there.
void AdSdk::EndFullscreen(bool watchedToEnd) {
  if (fullscreen_->kind == AdKind::kRewarded) {
    pending_.push_back(Rewarded{
        AdReward{fullscreen_->placement, fullscreen_->adUnit, watchedToEnd && RewardValidates()}});
  }
  fullscreen_.reset();
}

// --- the pump ---------------------------------------------------------------------------------

void AdSdk::Pump(double deltaSeconds) {
  if (deltaSeconds < 0) deltaSeconds = 0;
  if (phase_ == Phase::kStarting) {
    // Even a latency of 0 waits for a Pump, so listeners never hear of the configuration from
    // inside Start.
    startLeft_ -= deltaSeconds;
    if (startLeft_ <= kEpsilon) {
      if (startError_) {
        phase_ = Phase::kFailed;
        if (options_.log) options_.log("Ads: configuration failed: " + startError_->ToString());
        pending_.push_back(ConfigFailed{*startError_});
      } else {
        phase_ = Phase::kLoaded;
        pending_.push_back(ConfigLoaded{});
      }
    }
  }

  // Loads that end within this step report in the order they ended, ties in request order.
  struct Ending {
    // Seconds into this step at which the load ended. A load with 0.2 left in a step of 0.5 drops
    // to -0.3, and 0.5 - 0.3 gives 0.2 again.
    double at;
    std::uint64_t order;
    std::size_t index;
  };
  std::vector<Ending> ending;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.state != SlotState::kLoading) continue;
    slot.loadLeft -= deltaSeconds;
    if (slot.loadLeft <= kEpsilon)
      ending.push_back({deltaSeconds + slot.loadLeft, slot.requestOrder, i});
  }
  std::sort(ending.begin(), ending.end(), [](const Ending& a, const Ending& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });
  // Draws run from 0 up to but not including 1, so a rate of 0 never fills and a rate of 1 always
  // does. They are taken in sorted order, which keeps a seeded run repeatable.
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  for (const Ending& e : ending) {
    Slot& slot = slots_[e.index];
    AdEvent event{slot.kind, slot.tag, slot.adUnit, {}};
    if (const auto& error = overrides_.loadError[Index(slot.kind)]) {
      slot.state = SlotState::kEmpty;
      event.error = *error;
      pending_.push_back(Failed{std::move(event)});
    } else if (draw(rng_) < FillRate(slot.kind)) {
      slot.state = SlotState::kReady;
      pending_.push_back(Available{std::move(event)});
    } else {
      slot.state = SlotState::kEmpty;
      event.error = AdError{AdErrorCode::kNoFill, "no house ad to fill " +
                                                      std::string(AdKindName(slot.kind)) +
                                                      " placement \"" + slot.tag + "\""};
      pending_.push_back(NotAvailable{std::move(event)});
    }
  }

  // Runs before delivery, so an ad that a listener opens below starts at 0 and gains time only
  // from the next Pump. Loads requested there likewise begin counting then.
  if (fullscreen_) fullscreen_->shown += deltaSeconds;

  // A push into the vector being walked could invalidate the loop's iterators, so events queued by
  // listeners go into the emptied pending_ instead.
  std::vector<Event> events;
  events.swap(pending_);
  for (const Event& event : events) {
    // A fresh copy for each event keeps the iteration valid when a listener adds or removes one. A
    // newcomer misses the current event but hears the next one in the batch.
    const std::vector<AdSdkListener*> listeners = listeners_;
    for (AdSdkListener* listener : listeners) {
      // A listener removed by an earlier call of this delivery hears nothing more.
      if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
      Deliver(event, *listener);
    }
  }
}

void AdSdk::Deliver(const Event& event, AdSdkListener& listener) {
  // A listener that throws loses only its own call: the other listeners, the events after it and
  // the frame go on.
  auto guarded = [](const char* callback, auto&& call) { GuardCallback(callback, call); };
  // Every alternative of Event needs a handler here; adding one without it does not compile.
  std::visit(Overloaded{
                 [&](const ConfigLoaded&) {
                   guarded("Ads: listener OnConfigurationLoaded",
                           [&] { listener.OnConfigurationLoaded(); });
                 },
                 [&](const ConfigFailed& e) {
                   guarded("Ads: listener OnConfigurationFailed",
                           [&] { listener.OnConfigurationFailed(e.error); });
                 },
                 [&](const Available& e) {
                   guarded("Ads: listener OnAdAvailable", [&] { listener.OnAdAvailable(e.event); });
                 },
                 [&](const NotAvailable& e) {
                   guarded("Ads: listener OnAdNotAvailable",
                           [&] { listener.OnAdNotAvailable(e.event); });
                 },
                 [&](const Failed& e) {
                   guarded("Ads: listener OnAdError", [&] { listener.OnAdError(e.event); });
                 },
                 [&](const Rewarded& e) {
                   guarded("Ads: listener OnRewardValidated",
                           [&] { listener.OnRewardValidated(e.reward); });
                 },
             },
             event);
}

// Null and repeats are ignored, so one removal silences a listener. The pointer is not owned: it
// must be removed before its listener is destroyed.
void AdSdk::AddListener(AdSdkListener* listener) {
  if (listener == nullptr) return;
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

// The pointer is only compared, never called, and one that is not registered changes nothing.
void AdSdk::RemoveListener(AdSdkListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace engine::ads
