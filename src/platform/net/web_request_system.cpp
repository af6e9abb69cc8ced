/*
 * Gives an engine one shared set of web requests and remembers those in flight so that a caller
 * can wait for them. The bookkeeping has no lock, so requests should be started and waited for on
 * one thread.
 */
#include "platform/net/web_request_system.h"

#include <algorithm>
#include <utility>

namespace engine::net {

WebRequestSystem* WebRequestSystem::Install(Engine& engine, WebRequestsConfig config) {
  // The first configuration stays, so a custom one must be installed before Current() is first
  // used.
  if (auto* existing = engine.GetSystem<WebRequestSystem>()) return existing;
  return engine.AddSystem<WebRequestSystem>(std::move(config));
}

WebRequestSystem& WebRequestSystem::Current() {
  return *Install(Engine::Current());
}

WebRequestSystem::WebRequestSystem(WebRequestsConfig config)
    : requests_(std::make_unique<WebRequests>(std::move(config))) {}

WebRequestHandle WebRequestSystem::GetText(std::string url) {
  return Track(requests_->GetText(std::move(url)));
}

WebRequestHandle WebRequestSystem::GetBytes(std::string url) {
  return Track(requests_->GetBytes(std::move(url)));
}

WebRequestHandle WebRequestSystem::Track(WebRequestHandle request) {
  // Finished or released requests drop out, so the list stays as short as what is in flight.
  std::erase_if(started_, [](const std::weak_ptr<const WebRequest>& w) {
    auto r = w.lock();
    return !r || r->IsDone();
  });
  // Kept as a weak pointer, so this list does not keep a request alive.
  started_.push_back(request);
  ++startedCount_;
  return request;
}

bool WebRequestSystem::WaitForAll(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (auto& w : started_) {
    auto r = w.lock();
    if (!r) continue;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // All requests share one deadline: with 1000 ms, a first wait of 700 leaves 300 for the next.
    // Once time is up the wait is 0 instead of negative.
    if (!r->WaitFor(std::max(left, std::chrono::milliseconds(0)))) return false;
  }
  return true;
}

}  // namespace engine::net
