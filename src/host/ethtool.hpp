// What ethtool reports about a network interface. A fact that it does not print stays empty.
#pragma once

struct ethtool_drvinfo;

#include <optional>
#include <string>
#include <string_view>

#include "base/address.hpp"
#include "base/bytes.hpp"

namespace voka {

/// What "ethtool -i INTERFACE" prints, asked of the kernel itself: a host may have thousands of interfaces, and
/// starting a process for each would hold up every other start on the host.
struct DriverInfo {
    static constexpr int kOwnSocket = -1;

    std::string driver;
    std::string version;
    std::string active_firmware;
    std::string firmware_on_flash;  ///< in square brackets after the active one, when they differ
    std::string bus_info;
    std::optional<PciAddress> address;  ///< what the bus-info says, if it names a PCI function

    /// The kernel's answer. A field that fills its array without an end is taken whole.
    static DriverInfo parse(const ethtool_drvinfo& answer);
    /// Asked on `socket`, an open datagram socket, or on one of its own. Nothing when the kernel does not answer.
    static std::optional<DriverInfo> of(const std::string& interface, int socket = kOwnSocket);
    /// The request, as the log shows it where a step learns what the driver said of `interface`.
    static std::string request_line(std::string_view interface);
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
