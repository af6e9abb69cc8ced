#pragma once
// An input track: what the level's vehicle read at every fixed physics step of one level run,
// and the discrete driving actions with the step they took effect at. Played back on the same
// build it puts the car through the same poses, bit for bit, whatever the frame rate: the steps
// carry the controls in force, not the per-frame inputs that produced them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vehicle/driving_action.h"

namespace game {

using engine::DrivingAction;

/// One fixed step: the four driving inputs as they stood (what the HUD showed), and the
/// controls and body drag the vehicle drove with.
struct TrackStep {
  float accel = 0, brake = 0, handBrake = 0, turn = 0;
  float throttle = 0, brakeControl = 0, steering = 0, handbrakeControl = 0;
  float drag = 0;
  bool operator==(const TrackStep&) const = default;
};

struct TrackEvent {
  std::uint32_t step = 0;  ///< the action took effect before this step
  DrivingAction action = DrivingAction::Gear;
  float value = 0;
  bool operator==(const TrackEvent&) const = default;
};

struct InputTrack {
  std::int32_t level = 0, mode = 0, vehicle = 0;
  std::uint64_t seed = 0;
  std::string gameVersion;
  std::vector<TrackStep> steps;
  std::vector<TrackEvent> events;  ///< in step order
  bool operator==(const InputTrack&) const = default;
};

/// The file format's version this build writes and reads.
inline constexpr std::uint16_t kTrackFormatVersion = 1;
/// Longer than any run can be (the level timer holds 300 s of 50 steps each).
inline constexpr std::uint32_t kMaxTrackSteps = 1'000'000;
inline constexpr std::uint32_t kMaxTrackEvents = 100'000;

/// The bytes of a track file.
std::string EncodeTrack(const InputTrack& track);
/// Reads a track file's bytes; false with `error` saying what is wrong (foreign, newer version,
/// truncated, damaged) and `out` untouched.
bool DecodeTrack(std::string_view bytes, InputTrack& out, std::string& error);

/// Writes the track atomically; "" or the error.
std::string WriteTrackFile(const std::string& path, const InputTrack& track);
/// Reads a track file; false with `error` ("<path>: <reason>").
bool ReadTrackFile(const std::string& path, InputTrack& out, std::string& error);

}  // namespace game
