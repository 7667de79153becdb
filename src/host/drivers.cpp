/*
 * Learns about kernel modules from the text of lsmod and modinfo and from the iSCSI driver's sysfs
 * files. Running a tool is kept apart from parsing its output, so lists_module, ModuleInfo::parse
 * and version_in_banner work on plain text.
 */
#include "host/drivers.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "host/fields.hpp"
#include "host/file.hpp"
#include "host/tool.hpp"

namespace voka {

bool lists_module(std::string_view modules, std::string_view name) {
    // Only the whole first word counts, so a longer module name, or a mention in the column of
    // users, is no match.
    return std::ranges::any_of(lines(modules), [name](std::string_view line) { return first_word(line) == name; });
}

std::optional<bool> is_module_loaded(std::string_view name) {
    const ToolResult report = query_tool({"lsmod"});
    if (!report.ok()) return std::nullopt;
    return lists_module(report.output, name);
}

ModuleInfo ModuleInfo::parse(std::string_view output) {
    constexpr std::string_view kMarker = "version";
    ModuleInfo info{.external = contains(labelled_value(output, "supported").value_or(""), "external")};
    const std::string_view description = labelled_value(output, "description").value_or("");
    if (const std::size_t marker = description.find(kMarker); marker != description.npos) {
        // A description ending in "version 4.2.1 beta" gives "4.2.1".
        info.described_version = first_word(description.substr(marker + kMarker.size()));
    }
    return info;
}

std::optional<ModuleInfo> ModuleInfo::of(const std::string& name) {
    const ToolResult report = query_tool({"modinfo", name});
    // Lower statuses, modinfo's own failures among them, still go to the parser, where absent
    // labels leave the defaults.
    if (report.exit_status >= ToolResult::kNotRun) return std::nullopt;
    return parse(report.output);
}

std::vector<std::string> iscsi_driver_banners(int host_count) {
    std::vector<std::string> banners;
    for (int host = 0; host < host_count; ++host) {
        // Hosts without the file are skipped, so a banner's position in the result is not its host
        // number.
        auto banner = read_file(format("/sys/class/scsi_host/host%i/vxiscsi_drvr_ver", host));
        if (banner) banners.push_back(std::move(*banner));
    }
    return banners;
}

std::string version_in_banner(std::string_view banner) {
    constexpr std::size_t kVersionField = 5;
    // Only the first line is split, and the version is its sixth field: "a b c d e 2.1" gives
    // "2.1".
    const auto fields = split(banner.substr(0, banner.find('\n')), ' ');
    return std::string(fields.size() > kVersionField ? fields[kVersionField] : "");
}

}  // namespace voka
