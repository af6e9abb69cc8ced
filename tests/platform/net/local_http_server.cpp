/*
 * Serves canned HTTP answers on a loopback port. The constructor binds the port and starts the
 * accept loop, which gives every accepted connection a thread that parses one request, records it,
 * asks the handler for a reply and writes it out. mutex_ guards the handler, the recorded
 * requests, the list of threads and the stop flag. The destructor raises that flag, wakes whatever
 * is blocked on it or in accept, and joins the threads.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vhtest {

namespace {

// tolower is undefined for negative values, which a plain char may hold, so the lambda takes an
// unsigned char.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Returns a bound socket that does not listen yet; the caller owns it. The port is stored in host
// byte order. Throws when the socket cannot be made or bound.
int BindLoopback(std::uint16_t* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, so the real number is known only after bind, through
  // getsockname.
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *port = ntohs(addr.sin_port);
  return fd;
}

void SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
    // turns a write to a closed connection into an error instead of a SIGPIPE that would end the
    // test process.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;  // the client gave up (e.g. cut off an oversized body)
    sent += static_cast<std::size_t>(n);
  }
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

std::string SeenRequest::Header(const std::string& name) const {
  // When a header is repeated, the first one wins.
  for (const auto& [k, v] : headers) {
    if (Lower(k) == Lower(name)) return v;
  }
  return {};
}

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
  listenFd_ = BindLoopback(&port_);
  ::listen(listenFd_, 16);
  // The thread starts last because it uses the listening socket at once. port_ does not change
  // after this, so it can be read without the lock.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that a hanging Serve cannot test the flag, miss the notification and
    // then sleep for ever.
    stopping_ = true;
  }
  stopCv_.notify_all();
  ::shutdown(listenFd_, SHUT_RDWR);  // wakes accept()
  // The accept loop must be over before the list is taken, or it could still add a thread that
  // nobody joins.
  acceptThread_.join();
  ::close(listenFd_);
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  // Joined without the mutex, since Serve needs it to finish and holding it here would deadlock.
  for (auto& t : connections) t.join();
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<SeenRequest> LocalHttpServer::Requests() const {
  // Returns a copy, because connection threads may append while the caller reads.
  std::lock_guard lock(mutex_);
  return seen_;
}

void LocalHttpServer::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void LocalHttpServer::AcceptLoop() {
  for (;;) {
    int fd = ::accept(listenFd_, nullptr, nullptr);
    // Testing the flag and adding the thread happen under one lock, after accept has returned, so
    // the lock is not held while waiting for clients.
    std::lock_guard lock(mutex_);
    if (stopping_) {
      if (fd >= 0) ::close(fd);
      return;
    }
    if (fd < 0) continue;
    // A stuck client must not be able to hold a test (or the server's shutdown) for ever.
    timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // From here Serve owns fd and closes it before each return.
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void LocalHttpServer::Serve(int fd) {
  std::string data;
  char buf[4096];
  std::size_t headerEnd = std::string::npos;
  // The head may arrive in pieces. If the client closes, or the receive limit runs out before the
  // blank line, the connection is dropped and nothing is recorded.
  while (headerEnd == std::string::npos) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
      ::close(fd);
      return;
    }
    data.append(buf, static_cast<std::size_t>(n));
    headerEnd = data.find("\r\n\r\n");
  }
  SeenRequest request;
  const std::string head = data.substr(0, headerEnd);
  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const std::size_t sp1 = requestLine.find(' ');
  // For "GET /text HTTP/1.1" the spaces are at 3 and 9, so the target is the 5 characters from 4.
  const std::size_t sp2 = requestLine.find(' ', sp1 + 1);
  request.method = requestLine.substr(0, sp1);
  request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  // lineEnd stands on the line break before the header to be read, hence the + 2. The last header
  // has no break after it, so next becomes npos and ends the loop.
  while (lineEnd != std::string::npos && lineEnd < head.size()) {
    const std::size_t next = head.find("\r\n", lineEnd + 2);
    const std::string line = head.substr(
        lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
      request.headers.emplace_back(line.substr(0, colon), value);
    }
    lineEnd = next;
  }
  std::size_t contentLength = 0;
  if (std::string cl = request.Header("Content-Length"); !cl.empty()) {
    contentLength = std::stoul(cl);
  }
  // The first reads may already hold part of the body; + 4 skips the blank line.
  std::string body = data.substr(headerEnd + 4);
  while (body.size() < contentLength) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    body.append(buf, static_cast<std::size_t>(n));
  }
  request.body = body;

  Reply reply;
  {
    std::unique_lock lock(mutex_);
    // Recorded before the handler runs, so a client that has its answer can count on finding the
    // request in Requests().
    seen_.push_back(request);
    Handler handler = handler_;
    // The handler runs unlocked on a copy: a slow one does not hold up other connections, and it
    // may itself call Requests() or SetHandler().
    lock.unlock();
    reply = handler(request);
    lock.lock();
    if (reply.hang) {
      // The wait gives up the mutex while it sleeps. It ends when the server is destroyed, and the
      // connection closes with no answer sent.
      stopCv_.wait(lock, [this] { return stopping_; });
      lock.unlock();
      ::close(fd);
      return;
    }
  }
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                    "\r\nConnection: close\r\n";
  for (const auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
  if (reply.contentLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  out += "\r\n";
  SendAll(fd, out);
  SendAll(fd, reply.body);
  ::shutdown(fd, SHUT_WR);
  // Drain until the client closes so it sees the whole answer, not a reset.
  while (::recv(fd, buf, sizeof buf, 0) > 0) {
  }
  ::close(fd);
}

RefusingPort::RefusingPort() {
  fd_ = BindLoopback(&port_);
}

RefusingPort::~RefusingPort() {
  ::close(fd_);
}

}  // namespace vhtest
