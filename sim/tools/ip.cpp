// The virtual functions in "ip link", which a veth device does not have.

#include <net/if.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

#include "sim/model/tool.hpp"

namespace voka::sim {
namespace {

// Listing a link joins two sources: the interface's own state, asked from the kernel, and one line
// for each virtual function kept in the model. Setting changes only those model records, which the
// next listing then prints. Interfaces that the model does not know go to the real tool in both
// cases.
constexpr unsigned kLargestVlan = 4095;

std::string describe(const VirtualFunction& function, std::size_t number) {
    std::string line =
        printed("    vf %zu     link/ether %s brd ff:ff:ff:ff:ff:ff", number, mac_text(function.mac).c_str());
    // Zero stands for "not set" in both vlan and tx_rate_mbps, so setting either to 0 takes it out
    // of the line again.
    if (function.vlan != 0) line += printed(", vlan %u", function.vlan);
    if (const unsigned rate = function.tx_rate_mbps; rate != 0)
        line += printed(", tx rate %u (Mbps), max_tx_rate %uMbps", rate, rate);
    return line + ", spoof checking off, link-state " + function.link_state + ", trust off\n";
}

// The flags, the MTU and the hardware address share one union in ifreq, so each question gets a
// structure of its own.
ifreq ask_kernel(const std::string& interface, unsigned long request) {
    ifreq answer{};
    // At most IFNAMSIZ - 1 characters are copied into the zeroed structure, which leaves the name
    // terminated.
    interface.copy(answer.ifr_name, IFNAMSIZ - 1);
    const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ioctl(descriptor, request, &answer);
    close(descriptor);
    return answer;
}

/// What the real tool prints for an interface that is up. It takes four times as long, for every interface of every
/// start.
std::string describe_link(const Function& function) {
    const std::string& name = function.interface;
    Mac mac{};
    const ifreq address = ask_kernel(name, SIOCGIFHWADDR);
    std::memcpy(mac.data(), address.ifr_hwaddr.sa_data, mac.size());
    return printed(
        "%u: %s@wire.%u: <BROADCAST,MULTICAST,UP,LOWER_UP> mtu %d qdisc noqueue state UP mode DEFAULT group default "
        "qlen 1000\n    link/ether %s brd ff:ff:ff:ff:ff:ff\n",
        if_nametoindex(name.c_str()), name.c_str(), function.unit, ask_kernel(name, SIOCGIFMTU).ifr_mtu,
        mac_text(mac).c_str());
}

void show_link(ToolRun& run) {
    // The last word is the interface both with and without "dev" before it.
    const Function* const function = run.host.find_interface(run.words.back());
    if (function == nullptr) return run.run_real_tool();

    // The link's own lines have to come first: describe_link's text is assigned, and would wipe
    // out lines of virtual functions added before.
    if ((ask_kernel(function->interface, SIOCGIFFLAGS).ifr_flags & IFF_UP) != 0)
        run.output = describe_link(*function);
    else
        run.run_real_tool();
    for (std::size_t number = 0; number < function->virtual_functions.size(); ++number)
        run.output += describe(function->virtual_functions[number], number);
}

// The whole text must be a number: "12x", "-1", an empty text and a value too large for unsigned
// all give nullopt.
std::optional<unsigned> number_in(std::string_view text) {
    unsigned number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    return error == std::errc{} && end == text.end() ? std::optional(number) : std::nullopt;
}

/// Like the real tool, takes only colons between the bytes.
std::optional<Mac> mac_in(const std::string& text) {
    Mac mac{};
    char rest = 0;
    // The trailing %c catches anything after the sixth byte: "02:00:00:00:00:01x" yields 7 fields
    // and is refused, as is a short address with 5.
    const int fields = std::sscanf(text.c_str(), "%2hhx:%2hhx:%2hhx:%2hhx:%2hhx:%2hhx%c", mac.data(), &mac[1], &mac[2],
                                   &mac[3], &mac[4], &mac[5], &rest);
    return fields == static_cast<int>(mac.size()) ? std::optional(mac) : std::nullopt;
}

// Applies one pair. Each branch tests the setting together with its value, so a known setting with
// a bad value falls through to false and leaves the function unchanged. VLAN 4095 is taken, 4096
// is not.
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
    // The line ends in: INTERFACE vf NUMBER, and pairs of SETTING VALUE.
    const auto words = std::span(run.words).subspan(run.words[3] == "dev" ? 4 : 3);
    // From here on words[0] is the interface, words[1] is "vf" and words[2] the number, whichever
    // spelling was used.
    Function* const function = run.host.find_interface(words[0]);
    if (function == nullptr) return run.run_real_tool();
    const auto number = number_in(words[2]);
    // Three fixed words and whole pairs make an odd count: 5 words hold one pair, 6 lack a value.
    // The number is tested first, because the loop dereferences it and uses it as an index.
    bool valid = number && *number < function->virtual_functions.size() && words.size() % 2 == 1;
    // Pairs take effect in turn, and the first refused one ends the loop; those before it stay
    // applied.
    for (std::size_t at = 3; valid && at < words.size(); at += 2)
        valid = change(function->virtual_functions[*number], words[at], words[at + 1]);
    if (!valid) run.fail(2, "RTNETLINK answers: Invalid argument\n");
}

const Tools kTools{
    {"ip link show *", show_link},
    {"ip link show dev *", show_link},
    {"ip link set * vf * * ...", set_virtual_function},
    {"ip link set dev * vf * * ...", set_virtual_function},
};

}  // namespace
}  // namespace voka::sim
