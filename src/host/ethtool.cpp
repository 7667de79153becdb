#include "host/ethtool.hpp"

#include <charconv>

#include <climits>

#include "base/log.hpp"
#include "base/number.hpp"
#include "base/text.hpp"
#include "host/fields.hpp"
#include "host/tool.hpp"

namespace voka {
namespace {

std::string_view in_brackets(std::string_view text) {
    const std::size_t open = text.find('[');
    if (open == text.npos) return "";
    text.remove_prefix(open + 1);
    return text.substr(0, text.find(']'));
}

std::optional<int> natural_number(std::string_view text, Base base) {
    const auto number = parse_number(text, base);
    if (!number || *number < 0 || *number > INT_MAX) return std::nullopt;
    return static_cast<int>(*number);
}

}  // namespace

DriverInfo DriverInfo::parse(std::string_view output) {
    const auto field = [output](std::string_view label) { return labelled_value(output, label).value_or(""); };
    const std::string_view firmware = field("firmware-version");
    return {.driver = std::string(field("driver")),
            .version = std::string(first_word(field("version"))),
            .active_firmware = std::string(first_word(firmware)),
            .firmware_on_flash = std::string(in_brackets(firmware)),
            .address = PciAddress::parse(field("bus-info"))};
}

std::optional<DriverInfo> DriverInfo::of(const std::string& interface) {
    const ToolResult report = query_tool({"ethtool", "-i", interface});
    if (!report.ok()) return std::nullopt;
    return parse(report.output);
}

LinkSettings LinkSettings::parse(std::string_view output) {
    const std::string_view speed = labelled_value(output, "Speed").value_or("");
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
    const ToolResult report = query_tool({"ethtool", "-S", interface});
    return std::optional<std::string>(labelled_value(report.output, name));
}

Buffer parse_register_dump(std::string_view output) {
    Buffer bytes;
    for (const std::string_view line : lines(output)) {
        const auto fields = split(line, ':');
        if (fields.size() < 2 || !contains(line, "0")) continue;
        for (const std::string_view word : words(fields[1])) {
            for (std::size_t at = 0; at + 2 <= word.size(); at += 2) {
                u8 byte = 0;
                const char* const end = word.data() + at + 2;
                if (std::from_chars(word.data() + at, end, byte, 16).ptr != end) break;
                bytes.push_back(byte);
            }
        }
    }
    return bytes;
}

}  // namespace voka
