/*
 * Runs HTTP GETs and POSTs on one background thread through a curl multi handle and hands each
 * outcome back in a shared request object. The caller's thread checks the address, queues the
 * request and wakes the worker, which starts it once a slot is free, gathers the body up to its
 * limit and publishes the result with Finish. The mutex guards the pending queue and the stopping
 * flag; active transfers belong to the worker thread alone. Destroying the set joins that thread,
 * which first ends unfinished requests as cancelled.
 */
#include "platform/net/web_requests.h"

#include <curl/curl.h>

#include <utility>
#include <vector>

#include "platform/net/url.h"

namespace engine::net {

namespace {

// Worker's constructor calls this before it creates a multi handle, so curl is set up once per
// process however many sets exist.
void GlobalInitOnce() {
  static std::once_flag flag;
  std::call_once(flag, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Held by unique_ptr because curl keeps raw pointers to this struct and to errorText: the address
// must not change while the easy handle lives, even when the active vector shifts its elements.
struct Transfer {
  std::shared_ptr<WebRequest> request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  // Curl reports WriteBody's abort as a write error, which Classify would turn into kOther; End
  // tests this flag first to report kTooLarge.
  bool overLimit = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

// Curl calls this on the worker thread, possibly many times per response. A chunk is taken whole
// or not at all: with a limit of 1000 and 900 bytes held, 100 more fit and 101 abort.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (transfer->body.size() + n > transfer->request->Limit()) {
    // Returning less than n makes curl abort the transfer: a hostile server cannot make us
    // buffer more than the limit.
    transfer->overLimit = true;
    return 0;
  }
  transfer->body.append(data, n);
  return n;
}

NetworkFailure Classify(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return NetworkFailure::kConnect;
    case CURLE_OPERATION_TIMEDOUT:
      return NetworkFailure::kTimeout;
    case CURLE_FILESIZE_EXCEEDED:
      return NetworkFailure::kTooLarge;
    // Start has already passed the address through CheckWebUrl, so an unsupported scheme met here
    // is put down to a redirect target.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
      return NetworkFailure::kRedirect;
    default:
      return NetworkFailure::kOther;
  }
}

WebResult NetworkError(NetworkFailure failure, std::string text) {
  WebResult result;
  result.outcome = WebOutcome::kNetworkError;
  result.failure = failure;
  result.error = std::move(text);
  return result;
}

}  // namespace

WebRequest::WebRequest(std::string url, std::string method, std::string body,
                       std::string contentType, std::size_t limit)
    : url_(std::move(url)),
      method_(std::move(method)),
      requestBody_(std::move(body)),
      contentType_(std::move(contentType)),
      limit_(limit) {}

void WebRequest::Finish(WebResult result) {
  result_ = std::move(result);
  {
    // The result is written before the release store, so a reader that sees IsDone() true also
    // sees the result. Storing under the mutex keeps WaitFor from missing the notify between its
    // test and its sleep.
    std::lock_guard lock(waitMutex_);
    done_.store(true, std::memory_order_release);
  }
  waitCv_.notify_all();
}

bool WebRequest::WaitFor(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(waitMutex_);
  return waitCv_.wait_for(lock, timeout, [this] { return IsDone(); });
}

struct WebRequests::Worker {
  explicit Worker(const WebRequestsConfig& config) : config(config) {
    GlobalInitOnce();
    multi = curl_multi_init();
    thread = std::thread([this] { Run(); });
  }

  // The wakeup cuts short a poll that could last a second. The multi handle is freed only after
  // the join, because Run still removes its transfers from it on the way out.
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    thread.join();
    curl_multi_cleanup(multi);
  }

  void Enqueue(std::shared_ptr<WebRequest> request) {
    {
      std::lock_guard lock(mutex);
      pending.push_back(std::move(request));
    }
    // One of the few multi calls curl allows from another thread. Without it a new request could
    // sit in the queue until the 1000 ms poll ends.
    curl_multi_wakeup(multi);
  }

  void Run() {
    std::vector<std::unique_ptr<Transfer>> active;
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        // Starts requests in arrival order up to the cap: with a cap of 4, three active and five
        // waiting, one starts and four stay queued.
        while (!pending.empty() && static_cast<int>(active.size()) < config.maxConcurrent) {
          active.push_back(Begin(std::move(pending.front())));
          pending.pop_front();
        }
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      bool finished = false;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        finished = true;
        for (auto it = active.begin(); it != active.end(); ++it) {
          if ((*it)->easy != msg->easy_handle) continue;
          // End removes the easy handle, which invalidates msg, so the code is passed by value and
          // msg is not read again before the next curl_multi_info_read.
          End(**it, msg->data.result);
          active.erase(it);
          break;
        }
      }
      // A finished transfer frees a slot: start the next waiting one before sleeping.
      if (!finished) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& transfer : active) {
      curl_multi_remove_handle(multi, transfer->easy);
      Release(*transfer);
      transfer->request->Finish(NetworkError(NetworkFailure::kCancelled, "request cancelled"));
    }
    // Leaving the loop released the mutex, so it can be locked again here for the requests that
    // never started.
    std::lock_guard lock(mutex);
    for (auto& request : pending) {
      request->Finish(NetworkError(NetworkFailure::kCancelled, "request cancelled"));
    }
    pending.clear();
  }

  std::unique_ptr<Transfer> Begin(std::shared_ptr<WebRequest> request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    const WebRequest& r = *transfer->request;
    curl_easy_setopt(easy, CURLOPT_URL, r.Url().c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A POST is not followed: curl would resend it as a GET, and a 2xx from that page would
    // read as an acknowledgement of data that never arrived. The 3xx comes back as an HTTP error.
    if (r.Method() != "POST") {
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(config.maxRedirects));
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(config.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(config.totalTimeout.count()));
    // Turns away a response whose announced length is over the limit; a body of unknown length is
    // stopped by WriteBody as it grows.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.Limit()));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A proxy from the environment must never see requests meant for this machine.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Vornhallow/1.0");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (r.Method() == "POST") {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // Curl does not copy this buffer. It belongs to the request, which the transfer keeps alive
      // even if the caller drops its handle; the explicit size lets the body contain zero bytes.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.RequestBody().data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(r.RequestBody().size()));
      const std::string type = "Content-Type: " + r.ContentType();
      transfer->headers = curl_slist_append(transfer->headers, type.c_str());
      // No "Expect: 100-continue" round trip for our small bodies.
      transfer->headers = curl_slist_append(transfer->headers, "Expect:");
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    curl_multi_add_handle(multi, easy);
    return transfer;
  }

  // The status is read before Release frees the easy handle, and Finish comes last because a
  // waiting caller may use the result at once.
  void End(Transfer& transfer, CURLcode code) {
    WebResult result;
    if (transfer.overLimit) {
      result = NetworkError(
          NetworkFailure::kTooLarge,
          "response larger than " + std::to_string(transfer.request->Limit()) + " bytes");
    } else if (code != CURLE_OK) {
      std::string text =
          transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
      result = NetworkError(Classify(code), std::move(text));
      if (code == CURLE_FILESIZE_EXCEEDED) {
        result.error =
            "response larger than " + std::to_string(transfer.request->Limit()) + " bytes";
      }
    } else {
      long status = 0;
      curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
      result.status = status;
      result.body = std::move(transfer.body);
      // A 204 is a success; a 302 answering a POST ends as kHttpError with "HTTP 302", its body
      // kept.
      if (status >= 200 && status < 300) {
        result.outcome = WebOutcome::kSuccess;
      } else {
        result.outcome = WebOutcome::kHttpError;
        result.error = "HTTP " + std::to_string(status);
      }
    }
    curl_multi_remove_handle(multi, transfer.easy);
    Release(transfer);
    transfer.request->Finish(std::move(result));
  }

  // The handle must already be out of the multi handle. It is freed before the header list it
  // refers to.
  static void Release(Transfer& transfer) {
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
    curl_slist_free_all(transfer.headers);
    transfer.headers = nullptr;
  }

  // Refers to WebRequests::config_, which is declared before worker_ and therefore outlives the
  // thread that reads it.
  const WebRequestsConfig& config;
  CURLM* multi = nullptr;
  std::mutex mutex;
  bool stopping = false;
  std::deque<std::shared_ptr<WebRequest>> pending;
  std::thread thread;
};

WebRequests::WebRequests(WebRequestsConfig config)
    : config_(config), worker_(std::make_unique<Worker>(config_)) {}

WebRequests::~WebRequests() = default;

WebRequestHandle WebRequests::GetText(std::string url) {
  return Start(std::move(url), "GET", {}, {}, config_.maxTextBytes);
}

WebRequestHandle WebRequests::GetBytes(std::string url) {
  return Start(std::move(url), "GET", {}, {}, config_.maxBinaryBytes);
}

WebRequestHandle WebRequests::Post(std::string url, std::string body, std::string contentType) {
  return Start(std::move(url), "POST", std::move(body), std::move(contentType),
               config_.maxTextBytes);
}

WebRequestHandle WebRequests::Start(std::string url, std::string method, std::string body,
                                    std::string contentType, std::size_t limit) {
  auto request = std::make_shared<WebRequest>(std::move(url), std::move(method), std::move(body),
                                              std::move(contentType), limit);
  // A refused address finishes on the calling thread, so the caller gets a handle that is already
  // done and the worker never sees it.
  if (std::string refusal = CheckWebUrl(request->Url()); !refusal.empty()) {
    request->Finish(NetworkError(NetworkFailure::kRefusedUrl, std::move(refusal)));
    return request;
  }
  worker_->Enqueue(request);
  return request;
}

}  // namespace engine::net
