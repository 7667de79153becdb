// SCSI commands to the LUNs behind a firmware session.
//
// Each returns 0; 90 when the firmware did not pass the command on; or 1 when the LUN refused it.
#pragma once

#include <vector>

#include "base/status.hpp"
#include "firmware/wire/scsi.hpp"
#include "frame/function.hpp"

namespace voka {

/// The way to a logical unit.
struct Nexus {
    Function function;
    u32 session_handle = 0;
    Lun lun = {};

    /// The way to a LUN group through the session that reported it; nothing once its target has no session.
    static std::optional<Nexus> of(Node& lun);
};

/// Runs a command, and once more when it fails: a LUN refuses the first command after a reset, a login or another
/// change, to draw attention to that. A second try that succeeds leaves the last status as it was before the first.
template <typename Command>
Status with_retry(const Command& command) {
    const KeptStatus before;
    if (command() == kSuccess) return kSuccess;
    const Status status = command();
    if (status == kSuccess) before.put_back();
    return status;
}

/// The most blocks that one command can carry.
inline constexpr unsigned kMaxBlocksPerWrite = 127;

/// Records no last status.
Status FetchReportLUNData(const Nexus& nexus, std::vector<Lun>& luns);

// These record the last status 90 when they return it.
Status FetchScsiInquiryData(const Nexus& nexus, STANDARD_INQUIRY_DATA& data);
Status FetchLSNInquiryData(const Nexus& nexus, UNIT_SERIAL_NUMBER_PAGE& page);
/// Overwrites up to kMaxBlocksPerWrite blocks with zeros.
Status IssueSCSIReadWrite(const Nexus& nexus, u32 first_block, u16 block_count);

/// Caches the BlockSize and LUNSize of a LUN group.
Status get_read_capacity(Node& lun);

/// "512 Bytes", "1.00 KB", and so on up to "GB".
std::string capacity_text(u64 bytes);

}  // namespace voka
