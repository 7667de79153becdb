/*
 * Collects facts about a network interface from two sources: DriverInfo asks the kernel by ioctl,
 * while LinkSettings and driver_statistic run ethtool and search its text. The parse functions and
 * parse_register_dump take an answer already at hand and start nothing. Numbers that are absent or
 * do not parse become empty optionals, not zeros.
 */
#include "host/ethtool.hpp"

#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <charconv>
#include <climits>
#include <cstring>

#include "base/log.hpp"
#include "base/number.hpp"
#include "base/text.hpp"
#include "host/fields.hpp"
#include "host/file.hpp"
#include "host/tool.hpp"

namespace voka {
namespace {

std::string_view in_brackets(std::string_view text) {
    const std::size_t open = text.find('[');
    if (open == text.npos) return "";
    text.remove_prefix(open + 1);
    // Without a closing bracket, the rest of the text is taken.
    return text.substr(0, text.find(']'));
}

template <std::size_t size>
std::string_view text_in(const char (&field)[size]) {
    // The kernel's arrays have a fixed size and may lack a terminating null, so the search for it
    // stops at the array's end.
    return {field, strnlen(field, size)};
}

std::optional<int> natural_number(std::string_view text, Base base) {
    const auto number = parse_number(text, base);
    // The range is checked before the cast, which could otherwise change the value.
    if (!number || *number < 0 || *number > INT_MAX) return std::nullopt;
    return static_cast<int>(*number);
}

}  // namespace

DriverInfo DriverInfo::parse(const ethtool_drvinfo& answer) {
    const std::string_view firmware = text_in(answer.fw_version);
    const std::string_view bus_info = text_in(answer.bus_info);
    // A firmware text of "4.2.1 [4.3.0]" gives 4.2.1 as active and 4.3.0 as on flash.
    return {.driver = std::string(text_in(answer.driver)),
            .version = std::string(first_word(text_in(answer.version))),
            .active_firmware = std::string(first_word(firmware)),
            .firmware_on_flash = std::string(in_brackets(firmware)),
            .bus_info = std::string(bus_info),
            .address = PciAddress::parse(bus_info)};
}

std::optional<DriverInfo> DriverInfo::of(const std::string& interface, int socket) {
    ifreq request{};
    // The name must leave room for its terminating null; a longer one is refused, since a
    // shortened name could mean another interface.
    if (interface.empty() || interface.size() >= sizeof request.ifr_name) return std::nullopt;
    interface.copy(request.ifr_name, sizeof request.ifr_name - 1);
    ethtool_drvinfo answer{.cmd = ETHTOOL_GDRVINFO};
    // The kernel writes its reply through this pointer, so answer has to live until the ioctl
    // returns.
    request.ifr_data = reinterpret_cast<char*>(&answer);

    // Declared outside the branch so that the descriptor stays open for the ioctl. It closes on
    // return, while a socket passed in remains the caller's.
    FileDescriptor own;
    if (socket == kOwnSocket) {
        own = FileDescriptor(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        socket = own.get();
    }
    if (socket < 0 || ioctl(socket, SIOCETHTOOL, &request) != 0) return std::nullopt;
    return parse(answer);
}

std::string DriverInfo::request_line(std::string_view interface) {
    return "SIOCETHTOOL ETHTOOL_GDRVINFO " + std::string(interface);
}

LinkSettings LinkSettings::parse(std::string_view output) {
    const std::string_view speed = labelled_value(output, "Speed").value_or("");
    // "10000Mb/s" is cut at the M and gives 10000; "Unknown!" has no M, stays whole and does not
    // parse.
    return {.speed_mbps = natural_number(speed.substr(0, speed.find('M')), Base::decimal),
            .phy_address = natural_number(labelled_value(output, "PHYAD").value_or(""), Base::detect),
            .link_detected = first_word(labelled_value(output, "Link detected").value_or("")) == "yes"};
}

std::optional<LinkSettings> LinkSettings::of(const std::string& interface) {
    const ToolResult report = query_tool({"ethtool", interface});
    if (report.ok()) return parse(report.output);
    log_error("ETHTOOL COMMAND FAILED WITH STATUS = %d\n", report.exit_status);
    return std::nullopt;
}

std::optional<std::string> driver_statistic(const std::string& interface, std::string_view name) {
    const std::string statistics = query_output({"ethtool", "-S", interface});
    return std::optional<std::string>(labelled_value(statistics, name));
}

Buffer parse_register_dump(std::string_view output) {
    Buffer bytes;
    for (const std::string_view line : lines(output)) {
        const auto fields = split(line, ':');
        // Rows need a colon and a digit 0, which drops headings that lack either.
        if (fields.size() < 2 || !contains(line, "0")) continue;
        for (const std::string_view word : words(fields[1])) {
            for (std::size_t at = 0; at + 2 <= word.size(); at += 2) {
                u8 byte = 0;
                const char* const end = word.data() + at + 2;
                // Both digits must be hexadecimal, or the rest of the word is dropped. Words may
                // hold several bytes, "dead" giving two, and an odd last digit is ignored.
                if (std::from_chars(word.data() + at, end, byte, 16).ptr != end) break;
                bytes.push_back(byte);
            }
        }
    }
    return bytes;
}

}  // namespace voka
