#include "firmware/profile.hpp"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "firmware/catalogue.hpp"

namespace voka {
namespace {

constexpr u32 kMostVirtualFunctions = 255;

constexpr DescriptorField kNicResourceCounts[] = {
    nic_desc::mac_unicast_count,  nic_desc::vlan_count,
    nic_desc::mac_mcast_count,    nic_desc::lro_queue_count,
    nic_desc::toe_conn_count,     nic_desc::iface_count,
    nic_desc::tunnel_iface_count, nic_desc::direct_tenant_iface_count,
};

Status merge(const Mailbox& mailbox, std::span<const ResourceDescriptor> descriptors, std::size_t size) {
    Buffer request;
    append(request, SET_PROFILE_CONFIG_PARAMS{.resource_descriptor_count = static_cast<u32>(descriptors.size())});
    for (const ResourceDescriptor& descriptor : descriptors) append_bytes(request, descriptor.bytes());
    request.resize(std::max(size, request.size()));
    return ioctl_set_profile_config(mailbox, request);
}

}  // namespace

std::vector<ByteView> walk_descriptors(ByteView bytes, u32 count) {
    std::vector<ByteView> found;
    while (found.size() < count) {
        const std::size_t length = bytes.read_padded<DescriptorHeader>().descriptor_length;
        if (length < sizeof(DescriptorHeader) || length > bytes.size()) break;
        found.push_back(bytes.first(length));
        bytes = bytes.from(length);
    }
    return found;
}

ResourceDescriptor::ResourceDescriptor(RESC_DESC_TYPE_CODES type) {
    set(any_desc::res_desc_type, type);
    set(any_desc::descriptor_length, kDescriptorSize);
}

u32 ResourceDescriptor::get(DescriptorField field) const {
    return bits(bytes().read_padded<le32>(field.offset), field.first_bit, field.width);
}

void ResourceDescriptor::set(DescriptorField field, u32 value) {
    const le32 word = with_bits(bytes().read_padded<le32>(field.offset), field.first_bit, field.width, value);
    store(bytes_, field.offset, word);
}

void ResourceDescriptor::set_sriov_state(u8 state) {
    set(pcie_desc::sriov_state, state);
    set(pcie_desc::number_vfs, state != 0 ? kMostVirtualFunctions : 0);
}

const ProtocolFields& ResourceDescriptor::fields() const {
    switch (type()) {
    case RESC_DESC_NIC: return kNicFields;
    case RESC_DESC_ISCSI: return kIscsiFields;
    case RESC_DESC_FCOE: return kFcoeFields;
    default: throw std::logic_error("not the descriptor of a protocol");
    }
}

ResourceDescriptor ResourceDescriptor::for_saving() const {
    ResourceDescriptor copy = *this;
    copy.set(any_desc::descriptor_length, kDescriptorSize);
    copy.set(any_desc::no_save, 0);
    copy.set(any_desc::immediate, 0);
    return copy;
}

ResourceDescriptor ResourceDescriptor::for_change(unsigned port) const {
    ResourceDescriptor copy = for_saving();
    copy.set(fields().bw_min, kUnchanged);
    copy.set(fields().bw_max, kUnchanged);
    if (type() == RESC_DESC_NIC) {
        copy.set(fields().link_number, port);
        for (const DescriptorField& count : kNicResourceCounts) copy.set(count, kUnchanged);
    }
    return copy;
}

Profile::Profile(ByteView reply) {
    const auto header = reply.read_padded<GET_PROFILE_CONFIG_PARAMS::Response>();
    const ByteView body = reply.from(sizeof header);
    older_layout_ = body.read_padded<DescriptorHeader>().type < RESC_DESC_PCIE;
    for (const ByteView bytes : walk_descriptors(body, header.resource_descriptor_count)) {
        const u8 type = bytes.read_padded<DescriptorHeader>().type;
        const bool is_read = type >= RESC_DESC_PCIE && type <= RESC_DESC_PORT;
        if (is_read && bytes.size() >= kDescriptorSize) descriptors_.emplace_back(bytes);
    }
}

Descriptors Profile::of_type(u8 type) const {
    Descriptors found;
    std::ranges::copy_if(descriptors_, std::back_inserter(found), [&](const auto& one) { return one.type() == type; });
    return found;
}

const ResourceDescriptor* Profile::find(u8 type, unsigned pf_number) const {
    for (const ResourceDescriptor& one : descriptors_) {
        if (one.type() == type && one.pf_number() == pf_number) return &one;
    }
    return nullptr;
}

const ResourceDescriptor* Profile::find_own(u8 type, unsigned pf_number) const {
    for (const ResourceDescriptor& one : descriptors_) {
        if (one.type() == type && one.pf_number() == pf_number && !one.is_vf_template()) return &one;
    }
    return nullptr;
}

Status read_profile(const Mailbox& mailbox, const ProfileQuery& query, Profile& profile) {
    Buffer payload = buffer_with(query, GET_PROFILE_CONFIG_PARAMS::kSize);
    const Status status = ioctl_get_profile_config(mailbox, payload);
    if (status == kSuccess) profile = Profile(payload);
    return status;
}

std::optional<Profile> VOKA_get_profile(const Mailbox& mailbox, const ProfileQuery& query) {
    Profile profile;
    if (read_profile(mailbox, query, profile) == kSuccess) return profile;
    record(VOKA_STATUS_GET_PROFILE_CONFIG_FAILED);
    return std::nullopt;
}

Status read_common_profile(const Mailbox& mailbox, GET_COMMON_PROFILE_CONFIG_PARAMS& profile) {
    profile = {};
    store(writable_bytes_of(profile), 0, kRunningProfile);
    return ioctl_get_common_profile_config(mailbox, profile);
}

Status write_descriptor(const Mailbox& mailbox, const ResourceDescriptor& descriptor) {
    return merge(mailbox, {&descriptor, 1}, SET_PROFILE_CONFIG_PARAMS::kShortSize);
}

Status write_descriptors(const Mailbox& mailbox, std::span<const ResourceDescriptor> descriptors) {
    return merge(mailbox, descriptors, SET_PROFILE_CONFIG_PARAMS::kLongSize);
}

Status write_profile(const Mailbox& mailbox, u8 profile_id, std::span<const ResourceDescriptor> functions,
                     const McTypes& mc_types) {
    const SET_PROFILE_CONFIG_PARAMS header{
        .profile_id = profile_id,
        .flags = SET_PROFILE_CONFIG_PARAMS::kEndsWithIsap,
        .resource_descriptor_count = static_cast<u32>(functions.size() + 1),
    };
    Buffer request;
    append(request, header);
    for (const ResourceDescriptor& function : functions) append_bytes(request, function.for_saving().bytes());
    append(request, HLI4_RESC_DESC_ISAP{.header = {RESC_DESC_ISAP, sizeof(HLI4_RESC_DESC_ISAP)}, .MC_Type = mc_types});
    return ioctl_set_profile_config(mailbox, request);
}

}  // namespace voka
