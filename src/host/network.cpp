#include "host/network.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "base/number.hpp"
#include "base/text.hpp"
#include "host/fields.hpp"
#include "host/file.hpp"
#include "host/tool.hpp"

namespace voka {
namespace {

/// ifconfig prints a fact as "newer VALUE", or as "older:VALUE".
std::string_view setting(std::string_view text, std::string_view newer, std::string_view older) {
    for (const std::string_view word : words(text)) {
        if (word.starts_with(older)) return word.substr(older.size());
    }
    return word_after(text, newer);
}

/// The rest of each line that begins with `keyword`.
std::vector<std::string_view> lines_about(std::string_view output, std::string_view keyword) {
    std::vector<std::string_view> found;
    for (const std::string_view line : lines(output)) {
        // The one line that is not indented begins with the interface's name, which may be any word.
        if (line.starts_with(' ') && first_word(line) == keyword) found.push_back(trim(line));
    }
    return found;
}

std::string_view preferred_ipv6(std::string_view output) {
    const auto all = lines_about(output, "inet6");
    if (all.empty()) return "";
    const auto global = std::ranges::find_if(
        all, [](std::string_view line) { return contains(line, "<global>") || contains(line, "Scope:Global"); });
    const std::string_view line = global != all.end() ? *global : all.front();
    return word_after(line, contains(line, "addr:") ? "addr:" : "inet6");
}

}  // namespace

std::vector<std::string> parse_interface_names(std::string_view statistics) {
    std::vector<std::string> names;
    for (const std::string_view line : lines(statistics)) {
        // The counters hold no colon, but the name of an alias does.
        const std::size_t colon = line.rfind(':');
        if (colon != line.npos) names.emplace_back(trim(line.substr(0, colon)));
    }
    return names;
}

InterfaceConfig InterfaceConfig::parse(std::string_view output) {
    const std::string_view facts = output.substr(first_word(output).size());
    InterfaceConfig config;
    config.up = contains(facts, "<UP") || !lines_about(facts, "UP").empty();
    config.mtu = leading_int(setting(facts, "mtu", "MTU:"));
    config.mac = word_after(facts, contains(facts, "HWaddr") ? "HWaddr" : "ether");
    if (const auto inet = lines_about(facts, "inet"); !inet.empty()) {
        config.ipv4 = setting(inet.front(), "inet", "addr:");
        config.netmask = setting(inet.front(), "netmask", "Mask:");
    }
    config.ipv6 = preferred_ipv6(facts);
    return config;
}

InterfaceConfig InterfaceConfig::of(const std::string& interface) {
    return parse(query_output({"ifconfig", interface}));
}

std::string parse_gateway(std::string_view routes, std::string_view interface) {
    constexpr std::size_t kColumnWidth = 16;
    std::string gateway;
    for (const std::string_view line : lines(routes)) {
        const auto fields = words(line);
        if (line.size() <= kColumnWidth || fields.size() < 2 || fields.back() != interface) continue;
        gateway = line.substr(kColumnWidth, kColumnWidth);
        if (fields[1] != "0.0.0.0") break;
    }
    return gateway;
}

std::string parse_ipv6_gateway(std::string_view routes, std::string_view interface) {
    for (const std::string_view line : lines(routes)) {
        const std::string_view next_hop = word_after(line, "via");
        if (!next_hop.empty() && word_after(line, "dev") == interface) return std::string(next_hop);
    }
    return "";
}

std::string read_ifcfg(const std::string& interface, std::string_view mac) {
    for (const std::string& name :
         {"network-scripts/ifcfg-" + interface, "network/ifcfg-" + interface, "network/ifcfg-eth-id-" + to_lower(mac),
          "network-scripts/ifcfg-Auto_" + interface}) {
        if (auto content = read_file("/etc/sysconfig/" + name)) return std::move(*content);
    }
    log_info("%s:Network files are not found\n", "VOKA_get_address_origin");
    return "";
}

BootProtocol parse_boot_protocol(std::string_view ifcfg) {
    constexpr std::string_view kKey = "BOOTPROTO=";
    constexpr std::size_t kLongestValue = 9;
    for (const std::string_view line : lines(ifcfg)) {
        if (!trim(line).starts_with(kKey)) continue;
        const std::string_view value = trim(line).substr(kKey.size(), kLongestValue);
        if (contains(value, "dhcp") || contains(value, "DHCP")) return BootProtocol::dhcp;
        if (contains(value, "static") || contains(value, "STATIC")) return BootProtocol::fixed;
        // A key without a value configures nothing, as "none" does.
        return value.empty() || contains(value, "none") ? BootProtocol::none : BootProtocol::other;
    }
    return BootProtocol::none;
}

}  // namespace voka
