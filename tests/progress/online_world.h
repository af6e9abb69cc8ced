#pragma once
// A headless engine with the progress store on one object and the engine's web requests under
// short test limits, beside a loopback HTTP server, for the online configuration's tests.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "core/constants.h"
#include "platform/engine/engine.h"
#include "platform/net/web_request_system.h"
#include "platform/render/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_registration.h"
#include "progress/db.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/support/headless_world.h"

namespace onlinetest {

using namespace std::chrono_literals;

/// What the tests cut responses at: small enough to pass quickly, large enough for the fixtures.
inline engine::net::WebRequestsConfig TestLimits() {
  engine::net::WebRequestsConfig c;
  c.connectTimeout = 2'000ms;
  c.totalTimeout = 300ms;
  c.maxTextBytes = 4 << 10;
  c.maxBinaryBytes = 16 << 10;
  return c;
}

inline std::shared_ptr<engine::Texture2D> Picture(int width) {
  auto t = std::make_shared<engine::Texture2D>();
  t->width = width;
  t->height = 1;
  return t;
}

/// PNG file bytes of a `width` x 2 picture.
inline std::string PngBytes(int width, const std::string& scratchFolder) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * 2 * 4, 0x7f);
  const std::string path = scratchFolder + "/picture.png";
  EXPECT_EQ(engine::render::WritePng(path, width, 2, rgba.data()), "");
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class OnlineWorld {
 public:
  OnlineWorld() : w(Options()) {
    db = w.engine().CreateGameObject("Services")->AddComponent<game::DB>();
  }
  ~OnlineWorld() { game::Constants::serverPrefsLink.clear(); }

  /// Lets the network finish what the routines asked for and the routines take it up, until
  /// nothing more is asked. Only the hang guard is a time: a correct run never nears it.
  void Settle() {
    for (int i = 0; i < 50; ++i) {
      ASSERT_TRUE(web().WaitForAll(20s));
      const size_t started = web().StartedCount();
      // A routine takes up a finished request in the frame after; two frames cover it.
      w.StepFrames(2);
      if (web().StartedCount() == started) return;
    }
    FAIL() << "the requests never settled";
  }
  engine::net::WebRequestSystem& web() {
    return *w.engine().GetSystem<engine::net::WebRequestSystem>();
  }
  int InfoLines(std::string_view start) const {
    int n = 0;
    for (const auto& l : w.log()) n += l.text.starts_with(start);
    return n;
  }

  vhtest::LocalHttpServer server{[](const vhtest::SeenRequest&) { return vhtest::Reply{404, ""}; }};
  vhtest::HeadlessWorld w;
  game::DB* db = nullptr;

 private:
  static vhtest::HeadlessWorld::Options Options() {
    vhtest::HeadlessWorld::Options o;
    o.registerTypes = [] {
      engine::RegisterUiTypes();
      game::RegisterProgressTypes();
    };
    o.installSystems = [](engine::Engine& e) {
      engine::net::WebRequestSystem::Install(e, TestLimits());
    };
    return o;
  }
};

}  // namespace onlinetest
