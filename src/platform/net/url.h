#pragma once
// Address checks done before anything touches the network.
#include <string>
#include <string_view>

namespace engine::net {

/// Empty when `url` is a well-formed http or https address; otherwise the reason it is refused.
std::string CheckWebUrl(std::string_view url);

}  // namespace engine::net
