// The profiles that an adapter stores, and how many functions of each protocol they allow.
#include "adapter/startup.hpp"
#include "firmware/wire/profile_selection.hpp"
#include "frame/handler.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

struct Capacity {
    u32 type;
    DescriptorField count;  ///< of one port
    const char* protocol;
};

constexpr Capacity kCapacities[] = {
    {CAPS_DESC_NIC, port_desc::max_nic_pf_count, "NIC"},
    {CAPS_DESC_ISCSI, port_desc::max_iscsi_pf_count, "iSCSI"},
    {CAPS_DESC_FCOE, port_desc::max_fcoe_pf_count, "FCoE"},
    {CAPS_DESC_RDMA, port_desc::max_roce_pf_count, "RoCE"},
};

Status add_protocol(Node& profile, const Capacity& capacity, const Descriptors& ports) {
    // RoCE stands alone only as a profile's first protocol.
    if (capacity.type == CAPS_DESC_RDMA && get_first_instance(profile, "Protocol") != nullptr) {
        Node* nic = get_matchnode_by_propvalue(profile, "Protocol", "ProtocolName", "NIC");
        return nic != nullptr ? set_prop_val(*nic, "ProtocolName", "NIC+RoCE") : kSuccess;
    }
    Node* protocol = initialize_Profile_Protocol(profile);
    if (protocol == nullptr) {
        log_error("%s:Failed to initialize Protocol Node.\n", "VOKA_get_profile_capacities");
        return kFailed;
    }
    u32 count = 0;
    for (const ResourceDescriptor& port : ports) count += port.get(capacity.count);
    set_prop_val(*protocol, "ProtocolName", capacity.protocol);
    return set_prop_val(*protocol, "FunctionCount", count);
}

Status VOKA_get_profile_capacities(const Mailbox& mailbox, u8 profile_id, Node& profile) {
    using Params = GET_PROFILE_CAPACITIES_PARAMS;
    const auto layout = VOKA_get_profile(mailbox, {.profile_id = profile_id, .mode = PROFILE_CFG_BY_ID});
    if (!layout) return kFailed;
    const Descriptors ports = layout->of_type(RESC_DESC_PORT);

    Buffer payload = buffer_with(Params::Request{profile_id}, Params::kSize);
    if (ioctl_get_profile_cap(mailbox, payload) != kSuccess) return fail(VOKA_STATUS_GET_PROFILE_CAP_FAILED);
    const ByteView reply(payload);
    const auto header = reply.read_padded<Params::Response>();
    for (const ByteView descriptor : walk_descriptors(reply.from(sizeof header), header.capacity_descriptor_count)) {
        const u8 type = descriptor.read_padded<DescriptorHeader>().type;
        if (type == CAPS_DESC_PCIE) {
            const auto pcie = descriptor.read_padded<HLI4_CAPS_DESC_PCIE>();
            log_debug("%s:mission_roles = 0x%x total_func = %u\n", __func__, pcie.mission_roles,
                      pcie.total_func.value());
        }
        const auto* capacity = std::ranges::find(kCapacities, type, &Capacity::type);
        if (capacity != std::end(kCapacities) && add_protocol(profile, *capacity, ports) != kSuccess) return kFailed;
    }
    return kSuccess;
}

}  // namespace

Status VOKA_list_available_profiles(Node& adapter) {
    if (!has_profiles(get_vx_type(adapter))) return kFailed;
    const auto function = Function::of_adapter(adapter);
    if (!function) return kFailed;

    Buffer payload(GET_PROFILE_LIST_PARAMS::kSize);
    if (ioctl_get_profile_list(*function, payload) != kSuccess) return fail(VOKA_STATUS_GET_PROFILE_LIST_FAILED);
    const ByteView reply(payload);
    const auto header = reply.read_padded<GET_PROFILE_LIST_PARAMS>();
    for (const auto& listed : reply.records<HLI4_PROFILE_DESC>(sizeof header, header.profile_descriptor_count)) {
        Node* profile = initialize_Profile(subgroup(adapter, "ProfileManagement"));
        if (profile == nullptr) {
            log_error("%s:Failed to initialize profile.\n", __func__);
            return kFailed;
        }
        set_prop_val(*profile, "ProfileId", listed.profile_id);
        set_prop_val(*profile, "ProfileDescription", text_of(listed.profile_description_string));
        VOKA_get_profile_capacities(*function, listed.profile_id, *profile);
    }
    return kSuccess;
}

}  // namespace voka
