// The SR-IOV virtual functions of a network interface, as "ip link" shows them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voka {

/// Each fact as it is printed; empty when it is not.
struct VirtualFunction {
    int number = 0;
    std::string mac;
    std::string vlan;
    std::string tx_rate;     ///< in Mbit/s
    std::string link_state;  ///< "enable", "disable" or "auto"
};

/// Takes both "vf 0 MAC ADDRESS" and the later "vf 0 link/ether ADDRESS".
std::vector<VirtualFunction> parse_virtual_functions(std::string_view output);

/// Nothing when ip fails.
std::optional<std::vector<VirtualFunction>> virtual_functions_of(const std::string& interface);

/// The virtual function with this number, if the interface has it.
std::optional<VirtualFunction> find_virtual_function(const std::string& interface, int number);

}  // namespace voka
