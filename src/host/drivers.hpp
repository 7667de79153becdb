// The adapters' kernel modules: which are loaded, who built them, and their versions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voka {

inline constexpr char kMakersNicDriver[] = "rvnic";
/// The distributions' NIC driver; the maker has a build of it too.
inline constexpr char kCommonNicDriver[] = "ri2rov";
inline constexpr char kIscsiDriver[] = "de2diziv";

/// Whether the output of lsmod lists this module.
bool lists_module(std::string_view modules, std::string_view name);
/// Nothing when lsmod fails.
std::optional<bool> is_module_loaded(std::string_view name);

/// "modinfo MODULE"
struct ModuleInfo {
    bool external = false;          ///< the maker's build, not the distribution's
    std::string described_version;  ///< what follows "version" in its description

    static ModuleInfo parse(std::string_view output);
    /// Nothing when modinfo cannot be run. A module that is not installed is not external.
    static std::optional<ModuleInfo> of(const std::string& name);
};

/// What the maker's iSCSI driver says of itself on each of its SCSI hosts, among those numbered below `host_count`.
std::vector<std::string> iscsi_driver_banners(int host_count);
/// The version in such a banner.
std::string version_in_banner(std::string_view banner);

}  // namespace voka
