#pragma once
// The engine's one set of web requests, as an engine system: the requests run on the set's
// background worker, and routines on the main thread wait for them between frames:
//
//   auto request = engine::net::WebRequestSystem::Current().GetText(url);
//   auto done = [request] { return request->IsDone(); };
//   co_await engine::WaitUntil(done);
//
// (The condition is made before the co_await: GCC 12 destroys a lambda written inside a
// co_await expression twice, which releases what it captured once too often.)
//
// The app installs it at boot; an engine without one (a test world) gets one with the shipping
// limits on first use. Freeing the engine cancels what is still running.
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/net/web_requests.h"

namespace engine::net {

class WebRequestSystem final : public System {
 public:
  /// Adds the system to `engine` with `config`; an engine that has one keeps it.
  static WebRequestSystem* Install(Engine& engine, WebRequestsConfig config = {});
  /// The current engine's system, added with the shipping limits on first use.
  static WebRequestSystem& Current();

  explicit WebRequestSystem(WebRequestsConfig config);

  /// GET with the text size limit (a configuration).
  WebRequestHandle GetText(std::string url);
  /// GET with the binary size limit (a picture).
  WebRequestHandle GetBytes(std::string url);

  /// Blocks until every request started so far has finished, at most `timeout`; true when they
  /// all have. For tests and tools that need the network to settle; never for the game loop.
  bool WaitForAll(std::chrono::milliseconds timeout);

  /// How many requests were started so far; with WaitForAll, tells a test when the routines
  /// have stopped asking.
  std::size_t StartedCount() const { return startedCount_; }

  const WebRequestsConfig& Config() const { return requests_->Config(); }

 private:
  WebRequestHandle Track(WebRequestHandle request);

  std::unique_ptr<WebRequests> requests_;
  std::vector<std::weak_ptr<const WebRequest>> started_;
  std::size_t startedCount_ = 0;
};

}  // namespace engine::net
