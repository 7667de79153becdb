/*
 * Fills the groups of an adapter and its functions with what the firmware and the host report. The
 * adapter's part writes the identity, versions and capabilities, then logs them from the group.
 * The function's part writes the PCI numbers first, from the firmware's attributes or, without
 * them, from the address that the host knows, and then the driver's details. For iSCSI these
 * depend on the driver mode flags, so detection must have run before.
 */
#include "discovery/attributes.hpp"

#include "frame/firmware_versions.hpp"
#include "frame/handler.hpp"
#include "frame/host_facts.hpp"
#include "host/drivers.hpp"
#include "host/ethtool.hpp"

namespace voka {
namespace {

// This bit overrules the named ones below: while it is set, none of them is shown.
constexpr u32 kInvalidModes = 0x8000;
constexpr Named kModes[] = {
    {0x1, "TCP offload"},
    {0x2, "Raw Ethernet"},
    {0x4, "RDMA Protocol"},
    {0x8, "Virtual Machines"},
    {0x10, "iSCSI Initiator"},
    {0x20, "iSCSI target plus initiator"},
    {0x40, "FCoE Initiator"},
    {0x80, "FCoE Target"},
    {0x100, "DAL"},
    {0x200, "LRO"},
};

constexpr int kOpenIscsiCdbLength = 16;
constexpr int kScsiHostsSearched = 128;

// Four digits are the least, not the most: 0x1f is shown as "0x001f". The location numbers below
// are not padded, so bus 5 is "0x5".
void set_identifier(Node& pci, std::string_view name, unsigned identifier) {
    set_prop_val(pci, name, format("0x%04x", identifier));
}

void set_location(Node& pci, unsigned bus, unsigned device, unsigned function) {
    set_prop_val(pci, "BusNumber", format("0x%x", bus));
    set_prop_val(pci, "DeviceNumber", format("0x%x", device));
    set_prop_val(pci, "FunctionNumber", format("0x%x", function));
}

void set_pci_numbers(Node& pci, const MGMT_CONTROLLER_ATTRIBUTES& attributes) {
    set_identifier(pci, "VendorID", attributes.pci_vendor_id);
    set_identifier(pci, "DeviceID", attributes.pci_device_id);
    set_identifier(pci, "SubsysDeviceID", attributes.pci_sub_system_id);
    set_identifier(pci, "SubsysVendorID", attributes.pci_sub_vendor_id);
    set_location(pci, attributes.pci_bus_number, attributes.pci_device_number, attributes.pci_function_number);
}

// The two properties are stored independently: a failure is logged, the other is still tried, and
// the caller is not told.
void set_driver(Node& function_group, std::string_view module, std::string_view version) {
    if (set_prop_val(function_group, "Driver/DriverName", std::string(module) + ".ko") != kSuccess) {
        log_error("%sFailed to get driver details\n", "VOKA_get_driver_name");
    }
    if (set_prop_val(function_group, "Driver/DriverVersion", version) != kSuccess) {
        log_error("%sFailed to get driver details\n", "VOKA_get_driver_version");
    }
}

std::string iscsi_driver_version(const MGMT_HBA_ATTRIBUTES& attributes) {
    // With neither flag set, the version comes from the firmware's attributes, and the host is not
    // asked.
    if (!VOKA_ISCSI_INBOX_DRIVER_LOADED && !OPEN_ISCSI_DRIVER_LOADED) return text_of(attributes.driver_version_string);
    std::string version;
    // Detection sets both flags for the inbox driver, so this one has to be tested first;
    // otherwise the version would be looked for in a banner. If the module cannot be described, or
    // no banner is found, the version stays empty.
    if (VOKA_ISCSI_INBOX_DRIVER_LOADED) {
        version = ModuleInfo::of(kIscsiDriver).value_or(ModuleInfo{}).described_version;
    } else if (const auto banners = iscsi_driver_banners(kScsiHostsSearched); !banners.empty()) {
        version = version_in_banner(banners.front());
    }
    log_debug("iSCSI driver version = %s\n", printable(version).c_str());
    return version;
}

void describe_iscsi_function(Node& group, const MGMT_HBA_ATTRIBUTES& attributes) {
    // One value holds both versions, the minimum in its low four bits and the maximum in the next
    // four: 0x31 gives 1 and 3.
    set_prop_val(group, "iSCSIVersionMin", bits(attributes.iscsi_ver_min_max, 0, 4));
    set_prop_val(group, "iSCSIVersionMax", bits(attributes.iscsi_ver_min_max, 4, 4));
    // The inbox driver takes this branch too, since detection sets this flag along with its own.
    // The firmware's timeouts and CDB length are then not shown.
    if (OPEN_ISCSI_DRIVER_LOADED) {
        set_prop_val(group, "LDTO", kNotAvailable);
        set_prop_val(group, "DefaultETO", kNotAvailable);
        set_prop_val(group, "MaxCDBLength", kOpenIscsiCdbLength);
    } else {
        set_prop_val(group, "LDTO", attributes.default_link_down_timeout);
        set_prop_val(group, "DefaultETO", attributes.default_extended_timeout);
        set_prop_val(group, "MaxCDBLength", attributes.max_cdblength);
    }
    set_driver(group, kIscsiDriver, iscsi_driver_version(attributes));
}

void describe_nic_function(const Function& nic) {
    VOKA_update_nic_port_number(nic);
    VOKA_update_nic_ifname(nic);
    // If the driver gives no answer, the version is empty and is stored all the same.
    const std::string version = DriverInfo::of(nic.ifname(), voka_glob.nic_socket.get()).value_or(DriverInfo{}).version;
    log_debug("NIC driver version = %s\n", printable(version).c_str());
    set_driver(*nic.group, nic_driver_name(), version);
}

}  // namespace

void log_bus_info_request(const Mailbox& nic) {
    log_debug("%s:cmd = %s\n", "VOKA_get_pci_bdf", DriverInfo::request_line(nic.interface).c_str());
}

void VOKA_update_cntr_attribs(Node& adapter, const MGMT_HBA_ATTRIBUTES& attributes) {
    // Each span carries the size of its own array, so the fields may differ in length and still
    // share one loop.
    const std::pair<const char*, std::span<const char>> texts[] = {
        {"Manufacturer", attributes.manufacturer_name},
        {"ModelNumber", attributes.controller_model_number},
        {"SerialNumber", attributes.controller_serial_number},
        {"Description", attributes.controller_description},
    };
    for (const auto& [name, field] : texts) set_prop_val(adapter, name, text_of(field));
    show_firmware_versions(adapter, attributes);
    const u32 modes = attributes.supported_modes;
    // For example, 0x5 selects "TCP offload" and "RDMA Protocol", while 0x8001 gives "Invalid"
    // alone.
    set_prop_val(adapter, "Capabilities", (modes & kInvalidModes) != 0 ? "Invalid" : names_of_bits(kModes, modes));

    // The log reads the properties back, so these lines must stay below the writes. The texts come
    // from the device, and printable keeps a line feed in one of them from splitting a log line.
    const std::string serial_number = printable(cached(adapter, "SerialNumber"));
    log_debug("%s:strlen(serial_number) = %d serial_number = %s\n", __func__, static_cast<int>(serial_number.size()),
              serial_number.c_str());
    log_debug("Adapter Description    = %s\n", printable(cached(adapter, "Description")).c_str());
    log_debug("ActiveFirmwareVersion  = %s\n", printable(cached(adapter, "ActiveFirmwareVersion")).c_str());
    log_debug("FirmwareVersionOnFlash = %s\n", printable(cached(adapter, "FirmwareVersionOnFlash")).c_str());
}

void VOKA_update_driver_attribs(const Function& function, const std::optional<MGMT_CONTROLLER_ATTRIBUTES>& attributes) {
    Node& pci = subgroup(*function.group, "PCI");
    // The firmware does not know its PCI domain, and the host tells it of NIC functions only.
    const PciAddress address = function.is_nic() ? Mailbox(function).address.value_or(PciAddress{}) : PciAddress{};
    // Written on both paths, since the attributes cannot supply it. An iSCSI function, or a NIC
    // function whose address is unknown, shows the domain of a default PciAddress.
    set_identifier(pci, "DomainNumber", address.domain);
    if (attributes) {
        set_pci_numbers(pci, *attributes);
        set_prop_val(*function.group, "PortNumber", attributes->hba_attribs.phy_port);
        log_debug("%s: PortNumber = %d from firmware\n", __func__, attributes->hba_attribs.phy_port);
    } else {
        if (function.is_nic()) log_bus_info_request(function);
        // The host's address gives only the location, so this path writes no vendor, device or
        // subsystem identifiers.
        set_location(pci, address.bus, address.device, address.function);
    }

    // A NIC function is described even without attributes, because its details come from the host.
    // An iSCSI function without them gets neither driver nor limits.
    if (function.is_nic()) {
        describe_nic_function(function);
    } else if (attributes) {
        describe_iscsi_function(*function.group, attributes->hba_attribs);
    }
}

}  // namespace voka
