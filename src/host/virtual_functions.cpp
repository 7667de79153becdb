#include "host/virtual_functions.hpp"

#include "base/number.hpp"
#include "base/text.hpp"
#include "host/fields.hpp"
#include "host/tool.hpp"

namespace voka {

std::vector<VirtualFunction> parse_virtual_functions(std::string_view output) {
    std::vector<VirtualFunction> functions;
    for (const std::string_view line : lines(output)) {
        const auto fields = words(line);
        if (fields.size() < 4 || fields[0] != "vf" || !parse_number(fields[1])) continue;
        functions.push_back({.number = leading_int(fields[1]),
                             .mac = std::string(word_after(line, fields[2])),
                             .vlan = std::string(word_after(line, "vlan")),
                             .tx_rate = std::string(word_after(line, "rate")),
                             .link_state = std::string(word_after(line, "link-state"))});
    }
    return functions;
}

std::optional<std::vector<VirtualFunction>> virtual_functions_of(const std::string& interface) {
    // Without "dev", an interface called "up" or "type" would be taken for a keyword.
    const ToolResult report = query_tool({"ip", "link", "show", "dev", interface});
    if (!report.ok()) return std::nullopt;
    return parse_virtual_functions(report.output);
}

std::optional<VirtualFunction> find_virtual_function(const std::string& interface, int number) {
    const auto functions = virtual_functions_of(interface);
    if (!functions) return std::nullopt;
    for (const VirtualFunction& function : *functions) {
        if (function.number == number) return function;
    }
    return std::nullopt;
}

}  // namespace voka
