#pragma once
// HTTP requests run on one background worker; the main thread only looks at handles.
//
// The engine never blocks on the network: a routine starts a request, keeps the handle and
// resumes once IsDone() reads true (tested between frames). Results are written by the worker
// before IsDone() flips, so Result() is safe to read from then on.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/web_result.h"

namespace engine::net {

/// Limits of every request of one WebRequests set. The defaults are what the game ships with;
/// tests shorten the timeouts.
struct WebRequestsConfig {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  std::size_t maxTextBytes = std::size_t{1} << 20;    ///< GetText and Post responses.
  std::size_t maxBinaryBytes = std::size_t{8} << 20;  ///< GetBytes responses (images).
  int maxConcurrent = 4;                              ///< Transfers running at once; more wait.
  int maxRedirects = 5;                               ///< Followed only between http and https.
};

/// One request; shared between the caller and the worker.
class WebRequest {
 public:
  /// True once the result is final. Cheap; meant to be tested once per frame.
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  /// The final result. Only meaningful once IsDone() is true.
  const WebResult& Result() const { return result_; }
  const std::string& Url() const { return url_; }
  /// Blocks up to `timeout` for the result; for tools and tests, never for the game loop.
  bool WaitFor(std::chrono::milliseconds timeout) const;

  // Used by WebRequests only.
  WebRequest(std::string url, std::string method, std::string body, std::string contentType,
             std::size_t limit);
  void Finish(WebResult result);
  const std::string& Method() const { return method_; }
  const std::string& RequestBody() const { return requestBody_; }
  const std::string& ContentType() const { return contentType_; }
  std::size_t Limit() const { return limit_; }

 private:
  std::string url_;
  std::string method_;
  std::string requestBody_;
  std::string contentType_;
  std::size_t limit_;
  WebResult result_;
  std::atomic<bool> done_{false};
  mutable std::mutex waitMutex_;
  mutable std::condition_variable waitCv_;
};

using WebRequestHandle = std::shared_ptr<const WebRequest>;

/// A set of requests sharing one worker thread and one set of limits.
class WebRequests {
 public:
  explicit WebRequests(WebRequestsConfig config = {});
  /// Cancels what is still running; unfinished handles end with NetworkFailure::kCancelled.
  ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  /// GET with the text size limit.
  WebRequestHandle GetText(std::string url);
  /// GET with the binary size limit (images).
  WebRequestHandle GetBytes(std::string url);
  /// POST `body` with the given content type; the response has the text size limit. Redirects
  /// are not followed (a 3xx ends as an HTTP error).
  WebRequestHandle Post(std::string url, std::string body, std::string contentType);

  const WebRequestsConfig& Config() const { return config_; }

 private:
  struct Worker;
  WebRequestHandle Start(std::string url, std::string method, std::string body,
                         std::string contentType, std::size_t limit);

  WebRequestsConfig config_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace engine::net
