/*
 * Tells whether the tree still describes the host when a client comes, and quiets the adapters
 * when the last one has gone. host_changed compares the numbers of functions first and then asks
 * the firmware about each function, stopping at the first difference. Its counting detects anew,
 * which replaces the lists in voka_glob and opens the drivers that the later questions go through.
 * rest_without_clients closes those drivers again.
 */
#include "discovery/clients.hpp"

#include "discovery/detection.hpp"
#include "discovery/identity.hpp"
#include "firmware/controller.hpp"
#include "frame/handler.hpp"
#include "frame/host_facts.hpp"
#include "iscsi/startup.hpp"

namespace voka {
namespace {

Instances adapters() {
    return instances(*tree().root(), "Tarvex");
}

bool iscsi_count_changed() {
    // Taken before detection, which clears the list. Only the number is compared here; an
    // exchanged adapter is left to the serial number check.
    const std::size_t known = voka_glob.iscsi.size();
    detect_iscsi_functions();
    return voka_glob.iscsi.size() != known;
}

bool virtual_functions_changed(const NicRecord& nic, int index) {
    // A count that cannot be had is taken as 0, so a function with 4 in the tree is then reported
    // as changed.
    const int count = count_virtual_functions(nic.ifname).value_or(0);
    log_debug("%s:lhba_count = %d voka_glob.lhba[%d].valid_lhba = %d\n", "backend_client_init", count, index,
              nic.valid_lhba);
    return count != nic.valid_lhba;
}

/// Whether a function has moved to another bus, or its adapter has been exchanged. Without serial numbers there is no
/// telling, and a command that fails, or answers what no adapter says, ends the comparison.
bool VOKA_backend_client_bdf(std::string_view type) {
    for (const Function& function : all_functions(type)) {
        MGMT_CONTROLLER_ATTRIBUTES attributes{};
        if (fetch_adapter_attribs(function, attributes) != kSuccess) return false;

        const std::string reported = text_of(attributes.hba_attribs.controller_serial_number);
        const std::string& shown = cached(*function.adapter, "SerialNumber");
        log_debug("%s:serial_number = %s asn = %s\n", __func__, printable(reported).c_str(), printable(shown).c_str());
        Node& pci = subgroup(*function.group, "PCI");
        log_debug("%s:bus=%s fun=%s bus_node->u.prop->val=%s fun_node->u.prop->val=%s\n", __func__,
                  format("0x%x", attributes.pci_bus_number).c_str(),
                  format("0x%x", attributes.pci_function_number).c_str(), cached(pci, "BusNumber").c_str(),
                  cached(pci, "FunctionNumber").c_str());
        // Such a function is not compared by address either, but the loop goes on to the next.
        if (reported == kNoSerialNumber || shown == kNotAvailable) continue;
        const auto address = function.pci_address();
        // A function without an address counts as moved. Of the address only the bus is compared,
        // and serial numbers match in any case: "AB12" equals "ab12".
        if (!address || address->bus != attributes.pci_bus_number || !iequals(reported, shown)) return true;
    }
    return false;
}

void VOKA_refresh_backend_client_iscsi_tgts() {
    // The inbox driver sets this flag too, so neither mode refreshes the timeouts.
    if (OPEN_ISCSI_DRIVER_LOADED) return;
    for (const Function& function : all_functions("iSCSIPhysicalHBA")) {
        for (Node& initiator : instances(*function.group, "LogicalHBA")) refresh_eto(initiator);
    }
}

void switch_beacons_off(Node& adapter) {
    for (Node& port : instances(adapter, "PortDiscoveryAndConfiguration")) {
        const auto state = read_property(port, "BeaconState");
        // Ports whose state cannot be read, or is not "Enabled", are left alone. The action takes
        // its arguments by position, hence the two empty ones before the state.
        if (state && iequals(*state, "Enabled")) run_action(port, "Beacon", {"", "", "Disabled"});
    }
}

void leave_loopback_modes(Node& adapter) {
    Node& diagnostics = subgroup(adapter, "Diagnostics");
    // Nothing here asks which ports are in loopback, so each pair is tried, a port with itself
    // included; a bound of 4 would make 16 runs. Results are ignored, so one failure does not keep
    // the other pairs from being tried.
    for (unsigned source = 0; source < kMaxPorts; ++source) {
        for (unsigned destination = 0; destination < kMaxPorts; ++destination) {
            run_action(diagnostics, "ExitLoopBackMode", {decimal(source), decimal(destination)});
        }
    }
}

}  // namespace

bool nic_count_changed() {
    // A copy, since detection replaces the list and its new records lack the counts of virtual
    // functions. These are carried over by position, and only when the sizes agree.
    const std::vector<NicRecord> known = voka_glob.nic;
    detect_nic_functions();
    if (voka_glob.nic.size() != known.size()) return true;
    // The counts describe the tree, which stays.
    for (std::size_t index = 0; index < known.size(); ++index)
        voka_glob.nic[index].valid_lhba = known[index].valid_lhba;
    return false;
}

bool host_changed() {
    constexpr char kRoutine[] = "backend_client_init";
    if (iscsi_count_changed()) {
        log_critical("%s:There is a change in VOKA iSCSI hierarchy.\n", kRoutine);
        return true;
    }
    if (nic_count_changed()) {
        log_critical("%s:There is a change in VOKA NIC hierarchy.\n", kRoutine);
        return true;
    }
    // This must follow nic_count_changed, which puts back the counts compared here.
    for (std::size_t index = 0; index < voka_glob.nic.size(); ++index) {
        if (!virtual_functions_changed(voka_glob.nic[index], static_cast<int>(index))) continue;
        log_error("%s:There is change in NICLogicalHBA.\n", kRoutine);
        return true;
    }
    if (VOKA_backend_client_bdf("iSCSIPhysicalHBA")) return true;
    VOKA_refresh_backend_client_iscsi_tgts();
    return VOKA_backend_client_bdf("NICPhysicalHBA");
}

Status resume_for_client() {
    // A host with iSCSI functions alone succeeds at once, as there are no interfaces to refresh.
    if (voka_glob.nic.empty()) return voka_glob.iscsi.empty() ? fail(VOKA_STATUS_NO_CONTROLLER) : kSuccess;
    // NIC functions were detected, but the tree holds no adapter for them.
    if (adapters().empty()) return kFailed;
    for (const Function& nic : all_functions("NICPhysicalHBA")) {
        VOKA_update_nic_ifname(nic);
        VOKA_update_nic_port_number(nic);
    }
    return kSuccess;
}

void rest_without_clients() {
    for (Node& adapter : adapters()) {
        switch_beacons_off(adapter);
        leave_loopback_modes(adapter);
    }
    // Last, so that the drivers are still open while the beacon and loopback actions run on each
    // adapter.
    close_drivers();
}

}  // namespace voka
