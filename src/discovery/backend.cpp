#include "discovery/backend.hpp"

#include "adapter/startup.hpp"
#include "base/status.hpp"
#include "discovery/config_directory.hpp"
#include "discovery/detection.hpp"
#include "discovery/enumeration.hpp"
#include "frame/handler.hpp"
#include "frame/saved_files.hpp"
#include "iscsi/startup.hpp"
#include "port/startup.hpp"
#include "service/startup.hpp"

namespace voka {
namespace {

constexpr int kServiceNumbers[] = {12, 6, 168, 0};
constexpr int kHierarchyNumbers[] = {10, 6};

/// In this order: a reader may need the groups that an earlier one created.
constexpr GroupHandler* kStartupReaders[] = {
    VOKA_get_all_eventlog,
    VOKA_list_available_profiles,
    VOKA_get_active_profiles,
    VOKA_get_configured_profiles,
    VOKA_get_link_reconfig_details,
    VOKA_get_port_discovery_config,
    VOKA_extfat_modules,
    VOKA_get_ncsi_attributes,
    VOKA_update_oem_props,
    VOKA_update_available_personalities,
    VOKA_update_current_personality,
    VOKA_update_diagnostics_prop,
    VOKA_update_cntr_additional_attribs,
};

}  // namespace

void backend_init() {
    log_debug("%s:Called.\n", __func__);
    const auto [major, minor, release, build] = kServiceNumbers;
    const std::string service_version = format("%d.%d.%d.%d", major, minor, release, build);
    const std::string hierarchy_version = format("%d.%d", kHierarchyNumbers[0], kHierarchyNumbers[1]);
    log_debug("VOKAServiceVersion   = %d.%d.%d.%d\n", major, minor, release, build);
    log_debug("VOKAHierarchyVersion = %d.%d\n", kHierarchyNumbers[0], kHierarchyNumbers[1]);
    ++voka_glob.generation;
    VOKA_config_dir_permssions();

    detect_iscsi_functions();
    detect_nic_functions();
    log_debug("%s:nic_valid_hba = %d\n", __func__, static_cast<int>(voka_glob.nic.size()));
    if (voka_glob.iscsi.empty() && voka_glob.nic.empty()) {
        log_critical("%s:Tessara Adapter Not Found.\n", __func__);
        record(VOKA_STATUS_TESSARA_ADAPTER_NOT_FOUND);
        return;
    }

    Node& root = *tree().root();
    enumerate_functions(root);
    // The readers below write each adapter's lines anew, over its old ones: a file that cannot go now keeps only the
    // lines of adapters that have left, which no group reads. The start goes on, with the status that it had.
    const KeptStatus kept;
    if (kConfiguredProfiles.remove() != kSuccess) kept.put_back();
    for (Node& adapter : instances(root, "Tarvex")) {
        for (GroupHandler* read : kStartupReaders) read(adapter);
    }
    set_prop_val(root, "VOKAServiceVersion", service_version);
    set_prop_val(root, "VOKAHierarchyVersion", hierarchy_version);
    VOKA_set_lhba_prop();
}

void backend_exit() noexcept {
    close_drivers();
}

}  // namespace voka
