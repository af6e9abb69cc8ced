#pragma once
// Routines are C++20 coroutines owned by a behaviour. They can wait seconds of scaled time, the
// next frame, a condition or a background operation; the engine resumes them once per frame,
// after Update. They end with their behaviour (deactivated or destroyed).
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

/// A background operation that a routine can wait for (a scene load, a web request).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  /// 0 to 1.
  float progress = 0;
  bool isDone = false;
};

struct WaitState {
  enum class Kind { None, Frame, Seconds, Condition, Operation };
  Kind kind = Kind::None;
  double untilTime = 0;      // scaled time, for Seconds
  long long afterFrame = 0;  // resume in a frame later than this one
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> operation;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

namespace detail {
// Filled by the engine before each resume, so awaitables can stamp the frame and time.
struct RoutineClock {
  static inline long long frame = 0;
  static inline double scaledTime = 0;
};
template <class Fill>
struct WaitAwaiter {
  Fill fill;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { fill(h.promise().wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Wait `seconds` of scaled time; 0 still waits until the next frame.
inline auto WaitForSeconds(double seconds) {
  auto f = [seconds](WaitState& w) {
    w = {};
    w.kind = WaitState::Kind::Seconds;
    w.untilTime = detail::RoutineClock::scaledTime + seconds;
    w.afterFrame = detail::RoutineClock::frame;
  };
  return detail::WaitAwaiter<decltype(f)>{f};
}
/// Wait until the next frame.
inline auto NextFrame() {
  auto f = [](WaitState& w) {
    w = {};
    w.kind = WaitState::Kind::Frame;
    w.afterFrame = detail::RoutineClock::frame;
  };
  return detail::WaitAwaiter<decltype(f)>{f};
}
/// Wait until `cond` returns true (checked once per frame, from the next frame on).
inline auto WaitUntil(std::function<bool()> cond) {
  auto f = [c = std::move(cond)](WaitState& w) {
    w = {};
    w.kind = WaitState::Kind::Condition;
    w.condition = c;
    w.afterFrame = detail::RoutineClock::frame;
  };
  return detail::WaitAwaiter<decltype(f)>{f};
}
/// Wait until a background operation reports done.
inline auto WaitFor(std::shared_ptr<AsyncOperation> op) {
  auto f = [o = std::move(op)](WaitState& w) {
    w = {};
    w.kind = WaitState::Kind::Operation;
    w.operation = o;
    w.afterFrame = detail::RoutineClock::frame;
  };
  return detail::WaitAwaiter<decltype(f)>{f};
}

}  // namespace engine
