#include "discovery/enumeration.hpp"

#include "discovery/attributes.hpp"
#include "discovery/identity.hpp"
#include "discovery/virtual_machine.hpp"
#include "firmware/controller.hpp"
#include "firmware/wire/oem.hpp"
#include "frame/factory_mac.hpp"
#include "frame/handler.hpp"
#include "frame/host_facts.hpp"
#include "frame/vpd.hpp"

namespace voka {
namespace {

/// A detected function, before it has a group.
struct Candidate {
    DriverType driver;
    int vx_port_number;
    std::optional<PciAddress> address;  ///< the host's word, for a NIC function
    std::optional<MGMT_CONTROLLER_ATTRIBUTES> attributes;

    Mailbox mailbox() const { return mailbox_of(driver, vx_port_number); }
};

/// An adapter's group, and the identity of the function that it was created for.
struct Adapter {
    Node* group;
    Identity identity;
};

Candidate examine(DriverType driver, int vx_port_number, const std::optional<PciAddress>& address) {
    Candidate candidate{driver, vx_port_number, address};
    MGMT_CONTROLLER_ATTRIBUTES attributes{};
    if (VOKA_get_cntr_attribs(candidate.mailbox(), attributes) == kSuccess) candidate.attributes = attributes;
    return candidate;
}

/// The routine that groups functions of the candidate's kind, for the log.
const char* grouping_routine(const Candidate& candidate) {
    return candidate.driver == DriverType::nic ? "VOKA_get_nic_node_info" : "VOKA_get_iscsi_node_info";
}

unsigned function_number_of(const Candidate& candidate) {
    if (candidate.attributes) return candidate.attributes->pci_function_number;
    return candidate.address ? candidate.address->function : 0;
}

Identity identity_of(const Candidate& candidate) {
    Identity identity;
    if (const auto& address = candidate.address) identity = {address->domain, address->bus, address->device};
    if (const auto& attributes = candidate.attributes) {
        identity.bus = attributes->pci_bus_number;
        identity.device = attributes->pci_device_number;
        identity.serial_number = text_of(attributes->hba_attribs.controller_serial_number);
    }
    return identity;
}

/// A Pellion whose serial numbers were never programmed reports one that means nothing.
bool has_blank_serial_numbers(const Function& nic) {
    constexpr u8 kErased = 0xFF;
    IOCTL_COMMON_GET_OEM_ATTRIBUTES_PARAMS oem{};
    log_debug("%s:vx_type = %d.\n", "VOKA_enumerate_nic_functions", static_cast<int>(nic.chip()));
    if (nic.chip() != Chip::pellion || ioctl_get_oem_params(nic.about_port(0), oem) != kSuccess) return false;
    const u8* makers = oem.quenmar_serial_number;
    const u8* oems = oem.oem_serial_number;
    log_debug("%s: %d %d %d %d \n", "VOKA_enumerate_nic_functions", makers[0], makers[1], oems[0], oems[1]);
    return makers[0] == 0 || makers[0] == kErased || oems[0] == kErased || oems[1] == 0;
}

class Enumeration {
public:
    explicit Enumeration(Node& root) : root_(root) {}

    void add_iscsi_function(int vx_port_number) {
        const Candidate candidate = examine(DriverType::iscsi, vx_port_number, std::nullopt);
        if (!candidate.attributes) {
            log_error("%s:VOKA_get_cntr_attribs failed for i = %d.\n", "VOKA_enumerate_iscsi_functions",
                      vx_port_number - 1);
            return;
        }
        add_function(candidate);
    }

    /// A NIC function is shown even when its firmware does not answer: the host knows where it is.
    void add_nic_function(int vx_port_number, NicRecord& record) {
        if (record.address) log_debug("%s:domain_number = %d\n", "VOKA_enumerate_nic_domain", record.address->domain);
        const auto nic = add_function(examine(DriverType::nic, vx_port_number, record.address));
        if (nic && nic->group->instance() == 0 && has_blank_serial_numbers(*nic)) {
            set_prop_val(*nic->adapter, "SerialNumber", kNotAvailable);
        }
        // Counted for a function left out too, so that a client's later count finds no change that is not there.
        record.valid_lhba = count_virtual_functions(record.ifname).value_or(0);
        if (!nic) return;

        add_virtual_functions(*nic->group, record.valid_lhba);
        VOKA_check_for_vm(*nic);
        set_prop_val(*nic->group, "IsVF", true_false(vm_flag));
    }

private:
    std::optional<Function> add_function(const Candidate& candidate) {
        Node* adapter = adapter_for(candidate);
        if (adapter == nullptr) return std::nullopt;
        const bool nic = candidate.driver == DriverType::nic;
        Node* group = nic ? initialize_NICPhysicalHBA(*adapter) : initialize_iSCSIPhysicalHBA(*adapter);
        if (group == nullptr) {
            log_critical("%s:Failed to initialize iscsi phba.\n", enumeration_routine(candidate));
            return std::nullopt;
        }
        if (nic) {
            log_debug("%s:initialized NIC PHBA %d\n", enumeration_routine(candidate), group->instance());
        } else {
            log_debug("%s:initialized iSCSI PHBA %d\n", enumeration_routine(candidate), group->instance());
        }
        group->handle() = {.vx_port_number = candidate.vx_port_number, .driver = candidate.driver};

        VOKA_update_driver_attribs(*Function::serving(*group), candidate.attributes);
        // Only now is the function's port known.
        const auto function = Function::serving(*group);
        VOKA_update_vpd_data(*function);
        VOKA_update_fd_mac(*function);
        return function;
    }

    Node* adapter_for(const Candidate& candidate) {
        const Identity identity = identity_of(candidate);
        if (Node* adapter = known_adapter(candidate, identity)) return adapter;

        const char* const enumeration = enumeration_routine(candidate);
        Node* group = initialize_Tarvex(root_);
        if (group == nullptr) {
            log_error("%s:Failed to initialize adapter node.\n", enumeration);
            return nullptr;
        }
        log_debug("%s:initialized controller %d\n", enumeration, group->instance());
        adapters_.push_back({group, identity});
        ioctl_start_management_service.send(candidate.mailbox());
        if (candidate.attributes) VOKA_update_cntr_attribs(*group, candidate.attributes->hba_attribs);
        return group;
    }

    static const char* enumeration_routine(const Candidate& candidate) {
        return candidate.driver == DriverType::nic ? "VOKA_enumerate_nic_functions" : "VOKA_enumerate_iscsi_functions";
    }

    Node* known_adapter(const Candidate& candidate, const Identity& identity) {
        const char* const routine = grouping_routine(candidate);
        if (adapters_.empty()) {
            log_debug("%s:Adapter node not found.\n", routine);
            return nullptr;
        }
        if (candidate.attributes) {
            const std::string serial_number = printable(identity.serial_number.value_or(""));
            log_debug("%s:serial_number = %s strlen(serial_number) = %d\n", "VOKA_get_pci_bdf", serial_number.c_str(),
                      static_cast<int>(identity.serial_number.value_or("").size()));
        } else {
            log_bus_info_request(candidate.mailbox());
        }
        const std::string bus = format("0x%x", identity.bus);
        const std::string device = format("0x%x", identity.device);
        const std::string function = format("0x%x", function_number_of(candidate));
        const std::string asn = printable(identity.serial_number.value_or(kNoSerialNumber));
        if (candidate.driver == DriverType::nic) {
            log_debug("%s:vx_port_number = %d,bus = %s,device = %s,function = %s,asn = %s\n", routine,
                      candidate.vx_port_number, bus.c_str(), device.c_str(), function.c_str(), asn.c_str());
        } else {
            log_debug("%s:vx_port_number = %d,bus = %s,device = %s,function = %s and asn = %s\n", routine,
                      candidate.vx_port_number, bus.c_str(), device.c_str(), function.c_str(), asn.c_str());
        }

        for (Adapter& adapter : adapters_) {
            if (cached(*adapter.group, "SerialNumber") == kNotAvailable) adapter.identity.serial_number.reset();
            log_reference(candidate, adapter);
            if (!same_adapter(identity, adapter.identity)) continue;
            log_debug("%s:%s:%s belongs to adapter Tarvex%d.\n", routine, bus.c_str(), device.c_str(),
                      adapter.group->instance());
            return adapter.group;
        }
        return nullptr;
    }

    /// What the adapter is known by, as its reference function gave it.
    static void log_reference(const Candidate& candidate, const Adapter& adapter) {
        Node* const reference = reference_function(*adapter.group);
        if (reference == nullptr) return;
        Node& pci = subgroup(*reference, "PCI");
        const std::string serial_number = printable(cached(*adapter.group, "SerialNumber"));
        if (candidate.driver == DriverType::nic) {
            log_debug("%s:bus_prop = %s,dev_prop = %s,serial_number = %s\n", grouping_routine(candidate),
                      cached(pci, "BusNumber").c_str(), cached(pci, "DeviceNumber").c_str(), serial_number.c_str());
        } else {
            log_debug("%s:bus = %s,device = %s,function = %s serial_number = %s\n", grouping_routine(candidate),
                      cached(pci, "BusNumber").c_str(), cached(pci, "DeviceNumber").c_str(),
                      cached(pci, "FunctionNumber").c_str(), serial_number.c_str());
        }
    }

    /// The adapter's first iSCSI function, else its first NIC function.
    static Node* reference_function(Node& adapter) {
        for (const char* kind : {"iSCSIPhysicalHBA", "NICPhysicalHBA"}) {
            const Instances functions = instances(adapter, kind);
            if (!functions.empty()) return &functions.front().get();
        }
        return nullptr;
    }

    Node& root_;
    std::vector<Adapter> adapters_;
};

}  // namespace

void enumerate_functions(Node& root) {
    Enumeration enumeration(root);
    for (int number = 1; number <= std::ssize(voka_glob.iscsi); ++number) enumeration.add_iscsi_function(number);
    for (int number = 1; number <= std::ssize(voka_glob.nic); ++number) {
        enumeration.add_nic_function(number, voka_glob.nic[number - 1]);
    }
}

}  // namespace voka
