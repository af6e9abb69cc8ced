#pragma once
// The one guard around calls into game code: the lifecycle steps, contact callbacks, and the calls
// platform code makes from outside the frame's steps (the ad SDK's listeners, pointer handlers fed
// by the window's events). An exception thrown by game code becomes one error line naming the
// call, and the caller (and the frame) goes on.
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Component;

/// Writes "<callback> failed: <reason>" as an error line to the current engine's log.
void LogCallbackFailure(std::string_view callback, const char* reason);

/// Runs `f`; true when it returned normally, false when it threw (and the line was written).
/// `callback` names the call: a string, or a function that makes the name, called only on failure
/// so that the calls that succeed build no text.
template <class Name, class F>
bool GuardCallback(const Name& callback, F&& f) {
  auto name = [&]() -> std::string {
    if constexpr (std::is_invocable_v<const Name&>) {
      return callback();
    } else {
      return std::string(callback);
    }
  };
  try {
    f();
    return true;
  } catch (const std::exception& ex) {
    LogCallbackFailure(name(), ex.what());
  } catch (...) {
    LogCallbackFailure(name(), "an exception that is not a std::exception");
  }
  return false;
}

/// "<step> of <type> on '<object>'", the name of a step of `c` in an error line.
std::string StepName(const Component& c, const char* step);

/// Runs step `step` (a literal: "Update", "OnTriggerEnter") of `c` under GuardCallback.
template <class F>
bool GuardStep(const Component& c, const char* step, F&& f) {
  return GuardCallback([&] { return StepName(c, step); }, f);
}

}  // namespace engine
