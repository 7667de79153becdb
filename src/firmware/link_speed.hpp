// Link speeds: the firmware's codes, Mbit/s, and the texts that clients see.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "firmware/wire/link.hpp"

namespace voka {

inline constexpr char kLinkDown[] = "0 (Link Down)";

/// The Mbit/s of the speed code in a link status; 0 for a link that is down, and for an unknown code.
unsigned link_speed_mbps(unsigned code);

/// `percent` of a speed, as in "500Mb", "2.5Gb" or "10Gb"; kLinkDown for none.
std::string speed_text(u32 mbps, u32 percent = 100);

/// `percent` of the speed of link status code `code`, as the share of its FCoE function shows. Below 1 Gbit/s, and
/// on a 1 Gb link whenever it is not whole Gbit/s, the share shows in Mbit/s ("1500Mb"); on faster links a share of
/// 1 Gbit/s or more shows with one decimal ("2.5Gb"). A share of 0 shows the link's own speed.
std::string fcoe_speed_text(unsigned code, u32 percent);

/// The Mbit/s of a text that speed_text() wrote: 0 for kLinkDown, and nothing for any other text.
std::optional<u32> speed_mbps(std::string_view text);

/// `unit` times a decimal such as "2.5", rounded; nothing for any other text.
std::optional<u32> scaled_decimal(std::string_view text, unsigned unit);

}  // namespace voka
