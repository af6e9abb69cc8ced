#include "platform/net/url.h"

#include <curl/curl.h>

#include <memory>

namespace engine::net {

std::string CheckWebUrl(std::string_view url) {
  const std::string text(url);
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
  if (!handle) return "out of memory";
  // No scheme guessing: "example.com/x" is refused rather than silently fetched over http.
  if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    return "malformed address: " + text;
  }
  char* scheme = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || scheme == nullptr) {
    return "malformed address: " + text;
  }
  const std::string lowered(scheme);  // curl hands schemes back in lower case
  curl_free(scheme);
  if (lowered != "http" && lowered != "https") {
    return "refused address (only http and https): " + text;
  }
  return {};
}

}  // namespace engine::net
