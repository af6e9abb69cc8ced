#pragma once
// What a finished web request hands back to the game.
#include <string>

namespace engine::net {

/// The three ways a request can end. Callers that parse error pages (the online configuration)
/// must be able to tell an HTTP error status from a transfer that never got a response.
enum class WebOutcome {
  kSuccess,       ///< A 2xx response; `body` holds it.
  kHttpError,     ///< Any other final HTTP status; `status` and `body` hold the server's answer.
  kNetworkError,  ///< No usable response (refused address, connect failure, timeout, too large).
};

/// Finer reason of a network-level failure, for logs and tests.
enum class NetworkFailure {
  kNone,        ///< Not a network error.
  kRefusedUrl,  ///< Not an http or https address (or not an address at all); never sent.
  kConnect,     ///< Host not found or connection refused.
  kTimeout,     ///< Connect or whole-request timeout.
  kTooLarge,    ///< The body passed the size limit; the transfer was cut off.
  kRedirect,    ///< A redirect to another scheme or too many redirects.
  kCancelled,   ///< The request set was destroyed before the transfer ended.
  kOther,       ///< Any other transfer error.
};

struct WebResult {
  WebOutcome outcome = WebOutcome::kNetworkError;
  NetworkFailure failure = NetworkFailure::kNone;
  long status = 0;    ///< Final HTTP status; 0 when no response arrived.
  std::string body;   ///< Response body: text, or raw bytes for GetBytes.
  std::string error;  ///< Network error text, or "HTTP <status>" for an HTTP error.

  bool Succeeded() const { return outcome == WebOutcome::kSuccess; }
};

}  // namespace engine::net
