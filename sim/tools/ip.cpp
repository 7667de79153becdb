// The virtual functions in "ip link", which a veth device does not have.

#include <charconv>
#include <cstdio>
#include <optional>

#include "sim/model/tool.hpp"

namespace voka::sim {
namespace {

constexpr unsigned kLargestVlan = 4095;

std::string describe(const VirtualFunction& function, std::size_t number) {
    std::string line =
        printed("    vf %zu     link/ether %s brd ff:ff:ff:ff:ff:ff", number, mac_text(function.mac).c_str());
    if (function.vlan != 0) line += printed(", vlan %u", function.vlan);
    if (const unsigned rate = function.tx_rate_mbps; rate != 0)
        line += printed(", tx rate %u (Mbps), max_tx_rate %uMbps", rate, rate);
    return line + ", spoof checking off, link-state " + function.link_state + ", trust off\n";
}

void show_link(ToolRun& run) {
    run.run_real_tool();
    const Function* const function = run.host.find_interface(run.words.back());
    if (function == nullptr) return;
    for (std::size_t number = 0; number < function->virtual_functions.size(); ++number)
        run.output += describe(function->virtual_functions[number], number);
}

std::optional<unsigned> number_in(std::string_view text) {
    unsigned number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    return error == std::errc{} && end == text.end() ? std::optional(number) : std::nullopt;
}

/// Like the real tool, takes only colons between the bytes.
std::optional<Mac> mac_in(const std::string& text) {
    Mac mac{};
    char rest = 0;
    const int fields = std::sscanf(text.c_str(), "%2hhx:%2hhx:%2hhx:%2hhx:%2hhx:%2hhx%c", mac.data(), &mac[1], &mac[2],
                                   &mac[3], &mac[4], &mac[5], &rest);
    return fields == static_cast<int>(mac.size()) ? std::optional(mac) : std::nullopt;
}

bool change(VirtualFunction& function, const std::string& setting, const std::string& value) {
    const auto number = number_in(value);
    if (const auto mac = mac_in(value); setting == "mac" && mac)
        function.mac = *mac;
    else if (setting == "vlan" && number && *number <= kLargestVlan)
        function.vlan = *number;
    else if ((setting == "rate" || setting == "max_tx_rate") && number)
        function.tx_rate_mbps = *number;
    else if (setting == "state" && (value == "auto" || value == "enable" || value == "disable"))
        function.link_state = value;
    else
        return false;
    return true;
}

void set_virtual_function(ToolRun& run) {
    // The line ends in: INTERFACE vf NUMBER SETTING VALUE
    const auto words = std::span(run.words).last(5);
    Function* const function = run.host.find_interface(words[0]);
    if (function == nullptr) return run.run_real_tool();

    const auto number = number_in(words[2]);
    if (!number || *number >= function->virtual_functions.size() ||
        !change(function->virtual_functions[*number], words[3], words[4]))
        run.fail(2, "RTNETLINK answers: Invalid argument\n");
}

const Tools kTools{
    {"ip link show *", show_link},
    {"ip link show dev *", show_link},
    {"ip link set * vf * * *", set_virtual_function},
    {"ip link set dev * vf * * *", set_virtual_function},
};

}  // namespace
}  // namespace voka::sim
