#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port) for tests of the web layer and of
// everything that posts or fetches through it. One thread per connection, one request per
// connection ("Connection: close").
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vhtest {

struct SeenRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string Header(const std::string& name) const;  // case-insensitive; "" when absent
};

struct Reply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool contentLength = true;  // false: body ends when the connection closes
  bool hang = false;          // never answer (until the server stops)
};

class LocalHttpServer {
 public:
  using Handler = std::function<Reply(const SeenRequest&)>;
  explicit LocalHttpServer(Handler handler);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::uint16_t Port() const { return port_; }
  /// "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;
  std::vector<SeenRequest> Requests() const;
  void SetHandler(Handler handler);

 private:
  void AcceptLoop();
  void Serve(int fd);

  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopCv_;
  bool stopping_ = false;
  Handler handler_;
  std::vector<SeenRequest> seen_;
  std::vector<std::thread> connections_;
  std::thread acceptThread_;
};

/// A loopback port with nothing listening: connections to it are refused. Holds the port (bound,
/// not listening) so no other test can take it meanwhile.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  std::uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace vhtest
