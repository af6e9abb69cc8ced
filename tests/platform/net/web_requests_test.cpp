/*
 * Runs the web request layer against a real HTTP server on loopback. A test starts a request,
 * waits for its handle in Await and checks the outcome, the kind of failure, the status and the
 * body. Most tests use the canned answers of Route; those on size limits and on many requests
 * bring their own handler. Where both exist, the server is declared before the WebRequests object,
 * so the requests go away first and the server last.
 */
#include "platform/net/web_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "local_http_server.h"
#include "platform/net/url.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;
using vhtest::LocalHttpServer;
using vhtest::Reply;
using vhtest::SeenRequest;

// Hang guard only: a correct request finishes long before this.
constexpr auto kGuard = 20s;

// Uses EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. A
// request that does not finish within kGuard is therefore reported and the test goes on.
WebResult Await(const WebRequestHandle& request) {
  EXPECT_TRUE(request->WaitFor(kGuard)) << request->Url();
  EXPECT_TRUE(request->IsDone());
  return request->Result();
}

// Compares the whole target, query included; whatever is not listed gets an empty 404.
Reply Route(const SeenRequest& r) {
  if (r.target == "/text") return {200, "hello parking lot"};
  if (r.target == "/broken") return {500, R"({"gameData":[]})"};
  if (r.target == "/missing") return {404, "nothing here"};
  // The length is given because the data holds a zero byte, where a plain C string would end.
  if (r.target == "/bytes") return {200, std::string("\x89PNG\0\x01\xff", 7)};
  if (r.target == "/to-text") return {302, "", {{"Location", "/text"}}};
  if (r.target == "/to-ftp") return {302, "", {{"Location", "ftp://127.0.0.1/x"}}};
  if (r.target == "/to-file") return {302, "", {{"Location", "file:///etc/hostname"}}};
  if (r.target == "/echo") return {200, r.method + " " + r.Header("Content-Type") + " " + r.body};
  // This answer never comes, so a request for it ends only by its timeout or by being cancelled.
  if (r.target == "/slow") return {.hang = true};
  return {404, ""};
}

TEST(WebRequests, ResponsesTellSuccessFromHttpErrorStatus) {
  LocalHttpServer server(Route);
  WebRequests web;
  struct Case {
    std::string path;
    WebOutcome outcome;
    long status;
    std::string body;
  };
  // An error status still delivers its status and body, and failure stays kNone because the
  // transfer itself worked. The GET to /to-text is followed, so it reports the status and body of
  // /text.
  const Case cases[] = {
      {"/text", WebOutcome::kSuccess, 200, "hello parking lot"},
      {"/broken", WebOutcome::kHttpError, 500, R"({"gameData":[]})"},
      {"/missing", WebOutcome::kHttpError, 404, "nothing here"},
      {"/to-text", WebOutcome::kSuccess, 200, "hello parking lot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const WebResult r = Await(web.GetText(server.Url(c.path)));
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.failure, NetworkFailure::kNone);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    // The error text must be empty on success and filled otherwise.
    EXPECT_EQ(r.error.empty(), c.outcome == WebOutcome::kSuccess) << r.error;
  }
}

TEST(WebRequests, BytesArriveUnchanged) {
  LocalHttpServer server(Route);
  WebRequests web;
  const WebResult r = Await(web.GetBytes(server.Url("/bytes")));
  ASSERT_TRUE(r.Succeeded()) << r.error;
  EXPECT_EQ(r.body, std::string("\x89PNG\0\x01\xff", 7));
}

TEST(WebRequests, PostSendsBodyAndContentType) {
  LocalHttpServer server(Route);
  WebRequests web;
  const WebResult r = Await(web.Post(server.Url("/echo"), R"({"a":1})", "application/json"));
  ASSERT_TRUE(r.Succeeded()) << r.error;
  // /echo answers with the method, the content type and the body, so one comparison covers all
  // three.
  EXPECT_EQ(r.body, R"(POST application/json {"a":1})");
}

// Followed, a redirected POST would turn into a GET whose 200 looks like an acknowledgement.
TEST(WebRequests, PostDoesNotFollowRedirects) {
  LocalHttpServer server(Route);
  WebRequests web;
  const WebResult r = Await(web.Post(server.Url("/to-text"), "{}", "application/json"));
  EXPECT_EQ(r.outcome, WebOutcome::kHttpError);
  EXPECT_EQ(r.status, 302);
  // A single request at the server shows that /text was not fetched afterwards.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(WebRequests, ConnectionRefusedIsANetworkError) {
  // Lives until the end of the test and so keeps the port from being taken while the request runs.
  vhtest::RefusingPort port;
  WebRequests web;
  const WebResult r =
      Await(web.GetText("http://127.0.0.1:" + std::to_string(port.Port()) + "/text"));
  EXPECT_EQ(r.outcome, WebOutcome::kNetworkError);
  EXPECT_EQ(r.failure, NetworkFailure::kConnect);
  // No response arrived, so there is no status to report.
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
}

TEST(WebRequests, SlowServerHitsTheWholeRequestTimeout) {
  LocalHttpServer server(Route);
  WebRequestsConfig config;
  // Far below kGuard, so it is the request's own limit that ends the wait and not the guard in
  // Await.
  config.totalTimeout = 200ms;
  WebRequests web(config);
  const WebResult r = Await(web.GetText(server.Url("/slow")));
  EXPECT_EQ(r.outcome, WebOutcome::kNetworkError);
  EXPECT_EQ(r.failure, NetworkFailure::kTimeout);
  EXPECT_FALSE(r.error.empty());
}

// The limit must hold whether or not the server announces the size up front.
TEST(WebRequests, OversizedBodiesAreCutOff) {
  const std::size_t limit = 1000;
  // One byte over the limit and exactly on it, to pin down the boundary: 1001 bytes must fail and
  // 1000 must pass.
  const std::string big(limit + 1, 'x');
  const std::string exact(limit, 'y');
  // The handler refers to big and exact from the server's threads, so both must be declared before
  // the server and outlive it.
  LocalHttpServer server([&](const SeenRequest& r) -> Reply {
    if (r.target == "/big-announced") return {200, big};
    if (r.target == "/big-streamed") return {.status = 200, .body = big, .contentLength = false};
    // Being too large outranks the error status: the outcome is a network error, not an HTTP
    // error.
    if (r.target == "/big-error") return {500, big};
    return {200, exact};
  });
  WebRequestsConfig config;
  config.maxTextBytes = limit;
  config.maxBinaryBytes = limit;
  WebRequests web(config);
  for (const char* path : {"/big-announced", "/big-streamed", "/big-error"}) {
    SCOPED_TRACE(path);
    // Text and binary requests have separate limits in the config, so each path goes through both.
    for (const auto& request : {web.GetText(server.Url(path)), web.GetBytes(server.Url(path))}) {
      const WebResult r = Await(request);
      EXPECT_EQ(r.outcome, WebOutcome::kNetworkError);
      EXPECT_EQ(r.failure, NetworkFailure::kTooLarge);
      EXPECT_TRUE(r.body.empty());
    }
  }
  const WebResult fits = Await(web.GetText(server.Url("/exact")));
  EXPECT_TRUE(fits.Succeeded()) << fits.error;
  EXPECT_EQ(fits.body.size(), limit);
}

TEST(WebRequests, OnlyHttpAndHttpsAddressesAreFetched) {
  LocalHttpServer server(Route);
  WebRequests web;
  // Besides foreign schemes the list has an address with no scheme and an empty one; neither may
  // be completed to http by guessing.
  for (const std::string url : {"ftp://127.0.0.1/x", "file:///etc/hostname", "gopher://127.0.0.1/",
                                "127.0.0.1/text", "", "javascript:alert(1)"}) {
    SCOPED_TRACE(url);
    const auto request = web.GetText(url);
    // Refused before any transfer starts: the handle is finished on return.
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result().outcome, WebOutcome::kNetworkError);
    EXPECT_EQ(request->Result().failure, NetworkFailure::kRefusedUrl);
  }
  EXPECT_TRUE(server.Requests().empty());
  // The scheme is matched without regard to case.
  EXPECT_EQ(CheckWebUrl("HTTPS://example.invalid/a"), "");
  EXPECT_EQ(CheckWebUrl("http://127.0.0.1:8/a?b=c"), "");
}

TEST(WebRequests, RedirectsToOtherSchemesAreRefused) {
  LocalHttpServer server(Route);
  WebRequests web;
  for (const char* path : {"/to-ftp", "/to-file"}) {
    SCOPED_TRACE(path);
    const WebResult r = Await(web.GetText(server.Url(path)));
    EXPECT_EQ(r.outcome, WebOutcome::kNetworkError);
    // The first address is valid and is fetched, so the failure is kRedirect and not kRefusedUrl.
    EXPECT_EQ(r.failure, NetworkFailure::kRedirect) << r.error;
  }
}

TEST(WebRequests, ManyRequestsAllFinishWithTheirOwnResults) {
  // The answer is the request's own target, so a result handed to the wrong handle shows up in the
  // body.
  LocalHttpServer server([](const SeenRequest& r) { return Reply{200, r.target}; });
  WebRequestsConfig config;
  config.maxConcurrent = 2;  // the rest queue behind them
  WebRequests web(config);
  std::vector<WebRequestHandle> requests;
  for (int i = 0; i < 12; ++i)
    requests.push_back(web.GetText(server.Url("/n" + std::to_string(i))));
  for (int i = 0; i < 12; ++i) {
    const WebResult r = Await(requests[i]);
    EXPECT_EQ(r.body, "/n" + std::to_string(i));
  }
}

TEST(WebRequests, DestroyingTheSetCancelsWhatIsRunning) {
  LocalHttpServer server(Route);
  // Declared outside the block because the handle and its result must outlive the set that made
  // it.
  WebRequestHandle request;
  {
    WebRequests web;
    request = web.GetText(server.Url("/slow"));
  }
  // There is no waiting here: the destructor must have finished the request before it returned.
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Result().failure, NetworkFailure::kCancelled);
}

}  // namespace
}  // namespace engine::net
