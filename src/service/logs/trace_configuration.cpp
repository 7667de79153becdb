#include "service/logs/trace_configuration.hpp"

#include <algorithm>

#include "firmware/catalogue.hpp"

namespace voka {

Status TraceConfiguration::read(const Mailbox& mailbox, ExtFatParameterType which) {
    image_ = buffer_with(le32(static_cast<u32>(which)), kExtFatPayloadSize);
    const Status status = ioctl_get_extfat_capabilites(mailbox, image_);
    if (status != kSuccess) record(VOKA_STATUS_GET_EXTFAT_CAPABILTES);
    return status;
}

Status TraceConfiguration::write(const Mailbox& mailbox) const {
    Buffer payload = image_;
    const Status status = ioctl_set_extfat_capabilites(mailbox, payload);
    if (status == kSuccess) return kSuccess;
    record(VOKA_STATUS_SET_EXTFAT_CAPABILTES);
    return status;
}

std::vector<TraceModule> TraceConfiguration::modules() {
    const ByteView image = image_;
    const u32 count = capabilities().num_modules;
    std::vector<TraceModule> found;
    for (u64 offset = sizeof(EXT_FAT_CONFIG_PARAMS); found.size() < count;) {
        const auto header = image.read<EXT_FAT_MODULE>(offset);
        if (!header) break;
        offset += sizeof(EXT_FAT_MODULE);

        const u64 num_modes = header->num_modes;
        const u64 room = image.from(offset).size() / sizeof(EXT_FAT_MODE);
        auto* first_mode = reinterpret_cast<EXT_FAT_MODE*>(image_.data() + offset);
        found.push_back({*header, {first_mode, static_cast<std::size_t>(std::min(num_modes, room))}});
        offset += std::max<u64>(num_modes, 1) * sizeof(EXT_FAT_MODE);
    }
    return found;
}

EXT_FAT_MODE* TraceConfiguration::record_of(const Node& mode) {
    const std::vector<TraceModule> all = modules();
    if (mode.parent().instance() >= std::ssize(all)) return nullptr;
    const std::span<EXT_FAT_MODE> modes = all[mode.parent().instance()].modes;
    return mode.instance() < std::ssize(modes) ? &modes[mode.instance()] : nullptr;
}

}  // namespace voka
