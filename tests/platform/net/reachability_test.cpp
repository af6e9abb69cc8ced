/*
 * Tests the rule that decides whether a network is available, first on made-up interface lists,
 * then on this machine's own list together with the override.
 */
#include "platform/net/reachability.h"

#include <gtest/gtest.h>

namespace engine::net {
namespace {

// The four flags follow the field order of InterfaceAddress, and swapped bools would still
// compile.
InterfaceAddress Iface(const char* name, bool up, bool running, bool loopback, bool ip) {
  return {name, up, running, loopback, ip};
}

TEST(Reachability, OnlyAnUpNonLoopbackIpInterfaceCounts) {
  const auto lo = Iface("lo", true, true, true, true);
  const auto eth = Iface("eth0", true, true, false, true);
  struct Case {
    const char* what;
    std::vector<InterfaceAddress> list;
    bool available;
  };
  // The unusable ethernet and wlan entries each lack something the usable one has: up, running or
  // an IP address. In the last case an unusable entry comes first and must not end the search.
  const Case cases[] = {
      {"nothing listed", {}, false},
      {"loopback only", {lo}, false},
      {"ethernet with address", {lo, eth}, true},
      {"ethernet down", {lo, Iface("eth0", false, false, false, true)}, false},
      {"cable out", {lo, Iface("eth0", true, false, false, true)}, false},
      {"link-layer entry only", {lo, Iface("wlan0", true, true, false, false)}, false},
      {"second interface usable", {Iface("eth0", false, false, false, true), eth}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnyNetworkInterfaceUsable(c.list), c.available) << c.what;
  }
}

TEST(Reachability, OverrideWinsUntilCleared) {
  Reachability reachability;
  // The machine running the test may be online or not, so the real state is measured and the
  // override set to its opposite; that way it shows in both cases.
  const bool real = AnyNetworkInterfaceUsable(ListInterfaceAddresses());
  EXPECT_EQ(reachability.IsNetworkAvailable(), real);
  reachability.SetOverride(!real);
  EXPECT_EQ(reachability.IsNetworkAvailable(), !real);
  reachability.SetOverride(std::nullopt);
  EXPECT_EQ(reachability.IsNetworkAvailable(), real);
}

TEST(Reachability, ListsTheLoopbackInterface) {
  bool sawLoopback = false;
  // An interface can have several entries, and one loopback entry with an IP address is enough.
  for (const auto& a : ListInterfaceAddresses()) sawLoopback |= a.loopback && a.ip;
  EXPECT_TRUE(sawLoopback);
}

}  // namespace
}  // namespace engine::net
