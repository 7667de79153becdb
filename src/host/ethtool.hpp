// What ethtool reports about a network interface. A fact that it does not print stays empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/address.hpp"
#include "base/bytes.hpp"

namespace voka {

/// "ethtool -i INTERFACE"
struct DriverInfo {
    std::string driver;
    std::string version;
    std::string active_firmware;
    std::string firmware_on_flash;  ///< printed in square brackets, when it is not the active one
    std::optional<PciAddress> address;

    static DriverInfo parse(std::string_view output);
    /// Nothing when ethtool fails.
    static std::optional<DriverInfo> of(const std::string& interface);
};

/// "ethtool INTERFACE"
struct LinkSettings {
    std::optional<int> speed_mbps;  ///< nothing for "Unknown!"
    std::optional<int> phy_address;
    bool link_detected = false;

    static LinkSettings parse(std::string_view output);
    /// Nothing when ethtool fails.
    static std::optional<LinkSettings> of(const std::string& interface);
};

/// One counter of "ethtool -S INTERFACE".
std::optional<std::string> driver_statistic(const std::string& interface, std::string_view name);

/// The bytes in the rows of "ethtool -d INTERFACE", which read "0x0010:  de ad be ef".
Buffer parse_register_dump(std::string_view output);

}  // namespace voka
