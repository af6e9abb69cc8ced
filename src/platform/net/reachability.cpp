/*
 * Answers whether the machine has a usable network by listing its interface addresses afresh on
 * each question, unless an override is set. It looks only at local interface state and sends
 * nothing.
 */
#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine::net {

bool AnyNetworkInterfaceUsable(const std::vector<InterfaceAddress>& addresses) {
  for (const InterfaceAddress& a : addresses) {
    // One entry must pass all four tests. An interface's link-layer entry fails on `ip`, while its
    // IPv4 entry can pass.
    if (a.up && a.running && !a.loopback && a.ip) return true;
  }
  return false;
}

std::vector<InterfaceAddress> ListInterfaceAddresses() {
  std::vector<InterfaceAddress> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
    InterfaceAddress a;
    a.name = it->ifa_name != nullptr ? it->ifa_name : "";
    a.up = (it->ifa_flags & IFF_UP) != 0;
    a.running = (it->ifa_flags & IFF_RUNNING) != 0;
    a.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
    // An entry may come without an address, so the pointer is checked before the family.
    a.ip = it->ifa_addr != nullptr &&
           (it->ifa_addr->sa_family == AF_INET || it->ifa_addr->sa_family == AF_INET6);
    out.push_back(std::move(a));
  }
  freeifaddrs(list);
  return out;
}

bool Reachability::IsNetworkAvailable() const {
  if (override_) return *override_;
  return AnyNetworkInterfaceUsable(ListInterfaceAddresses());
}

}  // namespace engine::net
