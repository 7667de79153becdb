#include "discovery/detection.hpp"

#include <fcntl.h>
#include <sys/socket.h>

#include <algorithm>

#include "base/log.hpp"
#include "base/text.hpp"
#include "frame/record.hpp"
#include "host/drivers.hpp"
#include "host/ethtool.hpp"
#include "host/network.hpp"
#include "host/pci.hpp"
#include "host/tool.hpp"
#include "pci_ids.hpp"

namespace voka {
namespace {

constexpr int kScsiHostsSearched = 1024;

void VOKA_get_nic_driver_type() {
    // A module tool that cannot run lists no module: an lsmod that fails shows no rvnic, and a modinfo that cannot
    // tell who built ri2rov leaves the distribution's.
    if (is_module_loaded(kMakersNicDriver).value_or(false)) return;
    const bool external = ModuleInfo::of(kCommonNicDriver).value_or(ModuleInfo{}).external;
    (external ? VOKA_NIC_LEGACY_DRIVER_LOADED : VOKA_NIC_INBOX_DRIVER_LOADED) = true;
}

/// Loopback, tunnel, VLAN and alias interfaces are no functions; and the tools would take "-x" for an option.
bool may_name_a_function(std::string_view name) {
    if (name.starts_with("lo") || name.starts_with("sit0") || name.starts_with('-')) return false;
    return name.find_first_of(".:") == name.npos;
}

/// Every chip of the family has NIC physical functions that the library serves; its virtual functions have identifiers
/// of their own, which are not taken.
bool is_physical_nic_function(const PciAddress& address) {
    const auto device = PciDevice::open(address);
    return device && std::ranges::any_of(pci_ids::kDevices, [&](const pci_ids::Device& known) {
               return known.role == pci_ids::Role::nic && known.device == device->device_id();
           });
}

/// Whether the interface is served by the NIC driver of the mode detected, and where it is.
std::optional<DriverInfo> driver_test(const std::string& name, int socket) {
    log_error("%s:cmd = %s\n", "VOKA_get_interface_names", DriverInfo::request_line(name).c_str());
    auto info = DriverInfo::of(name, socket);
    if (!info || info->driver != nic_driver_name()) return std::nullopt;
    return info;
}

/// The bus-info is the one that the driver test was given.
std::optional<NicRecord> VOKA_check_valid_interface(const DriverInfo& info, const std::string& name) {
    log_debug("%s:cmd = %s\n", __func__, DriverInfo::request_line(name).c_str());
    if (info.bus_info.empty()) {
        log_info("%s:strlen(buf) is zero\n", __func__);
        return std::nullopt;
    }
    if (!info.address || !is_physical_nic_function(*info.address)) {
        log_info("%s:Given Interface name is not valid or not PF.\n", __func__);
        return std::nullopt;
    }
    return NicRecord{name, info.address};
}

std::vector<NicRecord> VOKA_get_interface_names(int socket) {
    const auto statistics = read_file("/proc/net/dev");
    if (!statistics) {
        log_error("couldnt open file\n");
        return {};
    }
    std::vector<NicRecord> functions;
    for (const std::string& name : parse_interface_names(*statistics)) {
        if (functions.size() == kMaxFunctions) break;
        if (!may_name_a_function(name)) continue;
        const auto info = driver_test(name, socket);
        if (!info) continue;
        if (auto function = VOKA_check_valid_interface(*info, name)) functions.push_back(std::move(*function));
    }
    return functions;
}

void detect_open_iscsi_mode() {
    const auto serves_open_iscsi = [](const std::string& banner) { return contains(banner, "Open-iSCSI"); };
    if (std::ranges::none_of(iscsi_driver_banners(kScsiHostsSearched), serves_open_iscsi)) return;
    log_info("%s:Open-iSCSI OOB driver is loaded.\n", "os_get_port_instances");
    OPEN_ISCSI_DRIVER_LOADED = true;
    // Listing the interfaces makes iscsiadm create its records of them.
    run_tool({"iscsiadm", "-m", "iface"});
}

/// Vendor by vendor, device identifier by device identifier, and then by address.
std::vector<IscsiRecord> VOKA_get_all_iscsi_devices() {
    const std::vector<PciFunction> present = family_pci_functions();
    std::vector<IscsiRecord> functions;
    for (const u16 vendor : pci_ids::kVendors) {
        for (const pci_ids::Device& known : pci_ids::kDevices) {
            if (known.role != pci_ids::Role::iscsi) continue;
            // The one scan of the bus, as this pair picks from it.
            log_debug("%s: cmd = %s\n", __func__, format("pci_scan_bus %04x:%04x", vendor, known.device).c_str());
            for (const PciFunction& function : present) {
                if (function.vendor_id != vendor || function.device_id != known.device) continue;
                if (functions.size() < kMaxFunctions) functions.push_back({.address = function.address});
            }
        }
    }
    return functions;
}

std::vector<IscsiRecord> open_iscsi_devices() {
    std::vector<IscsiRecord> functions;
    for (std::size_t number = 0; number < kMaxFunctions; ++number) {
        auto device = FileDescriptor::open(format("/dev/%s_%zu", kIscsiDriver, number), O_RDWR);
        if (device) functions.push_back({.device = std::move(device)});
    }
    log_debug("%s:valid_hba = %d\n", "os_get_port_instances", static_cast<int>(functions.size()));
    return functions;
}

}  // namespace

void detect_iscsi_functions() {
    voka_glob.iscsi.clear();
    if (const auto module = ModuleInfo::of(kIscsiDriver); module && module->external) {
        detect_open_iscsi_mode();
    } else if (is_module_loaded(kIscsiDriver).value_or(false)) {
        VOKA_ISCSI_INBOX_DRIVER_LOADED = true;
        OPEN_ISCSI_DRIVER_LOADED = true;
        voka_glob.iscsi = VOKA_get_all_iscsi_devices();
        return;
    }
    voka_glob.iscsi = open_iscsi_devices();
}

void detect_nic_functions() {
    voka_glob.nic_socket.close();
    VOKA_get_nic_driver_type();
    log_debug("%s:VOKA_NIC_INBOX_DRIVER_LOADED = %d\n", "os_get_nic_port_instances", VOKA_NIC_INBOX_DRIVER_LOADED);
    // The drivers are asked on the socket that the NIC commands take, so it is there before the interfaces are.
    FileDescriptor nic_socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    voka_glob.nic = VOKA_get_interface_names(nic_socket.get());
    if (voka_glob.nic.empty() || VOKA_NIC_INBOX_DRIVER_LOADED) return;

    voka_glob.nic_socket = std::move(nic_socket);
    if (voka_glob.nic_socket) return;
    log_error("could not create socket\n");
    voka_glob.nic.clear();
}

void close_drivers() noexcept {
    for (IscsiRecord& function : voka_glob.iscsi) function.device.close();
    voka_glob.nic_socket.close();
}

}  // namespace voka
