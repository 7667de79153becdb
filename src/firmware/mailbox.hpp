// One exchange with the firmware, over whichever route the function's driver allows.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "base/address.hpp"
#include "base/bytes.hpp"
#include "base/status.hpp"
#include "tree/node.hpp"

namespace voka {

enum class Subsystem : u8 {
    common = 1,
    iscsi_network = 2,
    iscsi = 6,
    lowlevel = 11,
    lldp = 15,
    dcbx = 16,
    phy = 18,
    fru = 19,
    oem = 21,
};

/// No adapter has more physical ports than this.
inline constexpr unsigned kMaxPorts = 4;

/// The way to one function's firmware, and whom a command is about. A Function converts to it.
struct Mailbox {
    DriverType driver = DriverType::none;  ///< none: there is no such function, and every command returns 1

    // The maker's drivers carry commands in an ioctl; under an in-box driver they go through configuration space.
    bool in_box = false;
    int descriptor = -1;    ///< the NIC socket, or the iSCSI function's device
    std::string interface;  ///< of a NIC function
    std::optional<PciAddress> address;

    unsigned domain = 0;
    unsigned port = 0;       ///< below kMaxPorts
    unsigned pf_number = 0;  ///< 0, or 1 more than the number of another function that the command is about
};

/// The functions whose mailbox takes a command. Sent to the other kind, it returns 1 and goes nowhere.
enum class Route : u8 { any, iscsi, nic };

enum class HeaderVersion : u8 { v0, v1 };

struct Opcode {
    Subsystem subsystem;
    u8 opcode;
    Route route = Route::any;
    HeaderVersion version = HeaderVersion::v0;
};

/// The longest payload that the drivers' 16-bit buffer sizes can carry beside the header.
inline constexpr std::size_t kMaxPayloadSize = 65519;

struct Reply {
    /// 0 when the firmware answered; 295 when its processor timed out; else 1. The rest is valid only with 0.
    Status transport = kFailed;
    Subsystem subsystem = Subsystem::common;
    u8 opcode = 0;
    unsigned status = 0;
    unsigned additional_status = 0;
    u32 response_length = 0;
    u32 actual_response_length = 0;
};

/// Sends `payload`, which the answer overwrites whenever the firmware gives one. Nothing is mapped.
Reply VOKA_IssueIOCTL(const Mailbox& mailbox, const Opcode& opcode, std::span<u8> payload);

/// The library's status for a reply: 1 without an answer, else the firmware's status logged and mapped.
/// Some refusals also record advice as the last status.
Status status_of(const Reply& reply);

/// The same for a command that owns its buffer, and logs every refusal in its own name.
Status status_of_own_command(const Reply& reply, const char* command);

/// Names the descriptor, sends, and returns as status_of() does: the path of most commands.
Status VOKA_prepare_mailbox_cmd(const Mailbox& mailbox, const Opcode& opcode, std::span<u8> payload);

}  // namespace voka
