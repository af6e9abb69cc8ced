#pragma once
// "Is there any network at all?" as the game asks it before sending design events.
#include <optional>
#include <string>
#include <vector>

namespace engine::net {

/// One address of one interface as the system lists it.
struct InterfaceAddress {
  std::string name;
  bool up = false;        ///< Administratively up (IFF_UP).
  bool running = false;   ///< Carrier present (IFF_RUNNING).
  bool loopback = false;  ///< IFF_LOOPBACK.
  bool ip = false;        ///< The address is IPv4 or IPv6 (not a link-layer entry).
};

/// True when some non-loopback interface is up, running and holds an IP address.
bool AnyNetworkInterfaceUsable(const std::vector<InterfaceAddress>& addresses);

/// The machine's interface addresses (getifaddrs); empty when the system will not say.
std::vector<InterfaceAddress> ListInterfaceAddresses();

class Reachability {
 public:
  /// The override when one is set, otherwise a fresh look at the interfaces.
  bool IsNetworkAvailable() const;
  /// Tests pin the answer; std::nullopt returns to the real interfaces.
  void SetOverride(std::optional<bool> available) { override_ = available; }

 private:
  std::optional<bool> override_;
};

}  // namespace engine::net
