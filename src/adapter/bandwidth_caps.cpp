// The least and the most bandwidth that a function gets, in steps of 100 Mbit/s.

#include <algorithm>

#include "adapter/handlers.hpp"
#include "firmware/link_speed.hpp"
#include "firmware/wire/link.hpp"
#include "frame/handler.hpp"
#include "frame/host_facts.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

constexpr std::string_view kFloor = "MinBitsPerSecond";
constexpr std::string_view kCeiling = "MaxBitsPerSecond";
constexpr int kStepMbps = 100;
constexpr unsigned kMbpsPerGbps = 1000;

bool has_caps_in_profile(Chip chip) {
    return chip != Chip::vx2 && chip != Chip::pellion;
}

void show_both(Node& group, std::string_view text) {
    set_prop_val(group, kFloor, text);
    set_prop_val(group, kCeiling, text);
}

/// One percent of a Gbit/s is a tenth of a step.
std::string steps_text(unsigned gbps, u32 percent) {
    const u64 tenths = u64{gbps} * percent;
    return decimal(tenths / 10) + (tenths % 10 != 0 ? "." + decimal(tenths % 10) : "");
}

/// Caches the cap that `property` shows. A function that the running profile lacks keeps its last.
Status VOKA_get_bw_softcap(const Function& function, unsigned pf_number, Node& property) {
    VX_LINK_STATUS link{};
    if (ioctl_get_NIC_link_params(function, link) != kSuccess) return fail(VOKA_STATUS_NIC_CONFIG_FAILED);
    const unsigned gbps = link_speed_mbps(link.mac_speed) / kMbpsPerGbps;
    if (gbps == 0) {
        show_both(property.parent(), "0");
        return kSuccess;
    }

    const auto profile = VOKA_get_profile(*function.adapter, kRunningProfile);
    if (!profile) return kFailed;
    if (const auto* descriptor = profile->find(descriptor_type_of(function.driver), pf_number)) {
        const ProtocolFields& fields = descriptor->fields();
        property.set_value(
            steps_text(gbps, descriptor->get(property.name() == kFloor ? fields.bw_min : fields.bw_max)));
    }
    return kSuccess;
}

/// The NIC functions on the port of `nic`, itself among them.
std::ptrdiff_t get_nic_count(const Function& nic) {
    return std::ranges::count_if(nic.adapter->run_of("NICPhysicalHBA"), [&](Node* other) {
        return cached(*other, "PortNumber") == cached(*nic.group, "PortNumber");
    });
}

/// A function that shares its port shows its ceiling to the host, as the speed of its interface.
Status VOKA_get_legacy_QOS(const Function& nic) {
    if (get_nic_count(nic) == 1) return set_prop_val(*nic.group, kCeiling, "0");
    return show_interface_speed(*nic.group, nic.ifname(), kStepMbps);
}

}  // namespace

Status handle_nic_bandwidth_softcap(Node& property, Value& value, Operation) {
    if (vm_flag) return refuse_on_vm(value);
    const auto nic = Function::serving(property);
    if (!nic) return kFailed;

    if (!has_caps_in_profile(nic->chip())) {
        if (property.name() == kFloor) return answer(property, value, kNotAvailable);
        const Status status = VOKA_get_legacy_QOS(*nic);
        if (status != kSuccess) record_unless_said(VOKA_STATUS_FAILED);  // ethtool tells nothing more
        answer_cached(property, value);
        return status;
    }
    const auto pf_number = read_function_number(subgroup(*nic->group, "PCI"));
    if (!pf_number || VOKA_get_bw_softcap(*nic, *pf_number, property) != kSuccess) return kFailed;
    return answer_cached(property, value);
}

Status handle_iscsi_bandwidth_softcap(Node& property, Value& value, Operation) {
    const auto iscsi = Function::serving(property);
    const Chip chip = get_vx_type(property);
    if (!iscsi || chip == Chip::undetermined) return kFailed;
    if (!has_caps_in_profile(chip)) {
        show_both(property.parent(), kNotAvailable);
        return answer_cached(property, value);
    }

    const auto pf_number = read_function_number(subgroup(*iscsi->group, "PCI"));
    if (!pf_number) return kFailed;
    const Status status = VOKA_get_bw_softcap(*iscsi, *pf_number, property);
    if (status != kSuccess) show_both(property.parent(), kNotAvailable);
    answer_cached(property, value);
    return status;
}

}  // namespace voka
