/*
 * Carries a port's DCBX configuration between the firmware and one record in the version-1 layout,
 * whichever version the command used. read_dcbx fills the record and notes the version, callers
 * change fields in it, and write_dcbx sends it back by the command that matches that note, so a
 * write must follow a read into the same record. The other helpers turn priorities, bitmaps and
 * flag bits into what the groups show, and back.
 */
#include "port/dcbx/config.hpp"

#include "frame/handler.hpp"

namespace voka {
namespace {

constexpr Named kFlagBits[] = {
    {kFeatureEnabledBit, "Enabled"}, {kFeatureAdvertiseBit, "Advertise"}, {kFeatureWillingBit, "Willing"},
    {kFeatureSyncedBit, "Synced"},   {kFeatureErrorBit, "Error"},
};

using PayloadV0 = std::array<u8, kDcbxV0Size>;

Status send(const Function& function, const DcbxConfig& config) {
    // Built in the version-1 layout even when version 0 goes out, which then takes the same bytes
    // fitted to its own size.
    DCBX_SET_DCBX_CFG_PARAMS_V1 request{
        .dcbx_state = config.dcbx_state,
        .num_app_entries_valid = config.num_app_entries_valid,
        .features = config.features,
        .qcn_cnpv_bv = config.qcn_cnpv_bv,
    };
    // Cleared in the request alone; the caller's record keeps the state that was read.
    request.features.logical_link_state = 0;
    if (config.version == HeaderVersion::v1) return ioctl_set_dcbx_cfg_params_v1.send(function, request);
    return ioctl_set_dcbx_cfg_params.send(function, ByteView(bytes_of(request)).read_padded<PayloadV0>());
}

}  // namespace

DcbxView view_of(const Node& group) {
    // The view's name belongs to the group that holds an instance, so an instance asks its parent.
    // A name with neither prefix counts as operational.
    const std::string_view name = (group.is_instance() ? group.parent() : group).name();
    if (name.starts_with("Administrator")) return DcbxView::administrator;
    return name.starts_with("Peer") ? DcbxView::peer : DcbxView::operational;
}

Status read_dcbx(const Function& function, DcbxView view, HeaderVersion version, DcbxConfig& config) {
    config.version = version;
    // Bound to the base part, so filling the answer cannot overwrite the version set above.
    DCBX_GET_DCBX_CFG_PARAMS_V1& answer = config;
    if (version == HeaderVersion::v1) return ioctl_get_dcbx_cfg_params_v1(function, view, answer);

    PayloadV0 payload{};
    const Status status = ioctl_get_dcbx_cfg_params(function, view, payload);
    answer = ByteView(payload).read_padded<DCBX_GET_DCBX_CFG_PARAMS_V1>();
    answer.features.qcn_state = 0;  // here it is bcn_state, which every write must leave zero
    return status;
}

Status dcbx_read_failed(const char* caller, Status status) {
    log_error("%s:Get DCBX CFG params failed.\n", caller);
    record(VOKA_STATUS_GET_DCBX_FAILED);
    return status;
}

Status write_dcbx(const Function& function, const DcbxConfig& config, const char* caller) {
    const Status status = send(function, config);
    if (status != kSuccess) {
        if (caller != nullptr) log_error("%s:Set DCBX CFG params failed.\n", caller);
        record(VOKA_STATUS_SET_DCBX_FAILED);
    }
    return status;
}

bool changes_setting(const Node& property) {
    return property.descriptor().access == Access::settable;
}

u8 bitmap_of(const PrioritySet& priorities) {
    u8 bitmap = 0;
    for (unsigned priority = 0; priority < kPriorities; ++priority) {
        // Priorities 3 and 4 give 0x08 | 0x10 = 0x18. An entry counts only when it is exactly 1.
        if (priorities[priority] == 1) bitmap |= 1U << priority;
    }
    return bitmap;
}

PrioritySet priorities_of(u8 bitmap) {
    PrioritySet priorities{};
    for (unsigned priority = 0; priority < kPriorities; ++priority) priorities[priority] = bits(bitmap, priority);
    return priorities;
}

u8 members_of(const DCBX_FEATURES& features, unsigned priority_group) {
    PrioritySet members{};
    // The comparison yields 1 or 0, which is the form that bitmap_of counts.
    std::ranges::transform(features.pg_up_settings, members.begin(),
                           [&](const DCBX_PG_UP_SETTINGS& priority) { return priority.bwg_id == priority_group; });
    return bitmap_of(members);
}

std::string hex_text(u32 number) {
    return format("0x%02x", number);
}

void show_flags(Node& group, u32 state) {
    for (const auto& [bit, name] : kFlagBits) {
        if (Node* flag = internal_get_node(group, name, Kind::property)) flag->set_value(yes_no(bits(state, bit) != 0));
    }
}

Status change_flag(le32& state, const Node& property, std::string_view value) {
    const auto bit = code_of(kFlagBits, property.name());
    const auto set = switch_of(property, value, "Yes");
    if (!bit || !set) return kFailed;
    // Reached only when both the name and the text are known, so a refusal leaves the state word
    // as it was.
    state = with_bits(state, *bit, 1, *set ? 1 : 0);
    return kSuccess;
}

}  // namespace voka
