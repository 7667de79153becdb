#include "firmware/mailbox.hpp"

#include <net/if.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/log.hpp"
#include "firmware/catalogue.hpp"
#include "firmware/config_space.hpp"
#include "firmware/status_map.hpp"
#include "firmware/wire/header.hpp"

namespace voka {
namespace {

constexpr std::string_view kNicSignature = "KELVARINWORKS CORP";
constexpr unsigned long kIscsiRequest = 0x4580;

constexpr unsigned kMaxPfNumber = 0x3FF;
constexpr unsigned kInsufficientBuffer = 4;  // a status
constexpr unsigned kLinkDown = 23;           // an additional status, too common to be logged

u32 timeout_seconds(const Mailbox& mailbox, const Opcode& opcode) {
    static_assert(ioctl_release_dhcp.opcode == ioctl_loop_back_test.opcode);
    if (opcode.opcode == ioctl_loop_back_test.opcode) return opcode.subsystem == ioctl_release_dhcp.subsystem ? 20 : 11;
    return mailbox.driver == DriverType::nic ? 30 : 120;
}

bool has_route(const Mailbox& mailbox, Route route) {
    return (mailbox.driver == DriverType::iscsi && route != Route::nic) ||
           (mailbox.driver == DriverType::nic && route != Route::iscsi);
}

/// A number cut to the width of its field, or a port that no adapter has, would send the command to somebody else.
bool fits_header(const Mailbox& mailbox, std::size_t payload_size) {
    return mailbox.port < kMaxPorts && mailbox.domain <= UINT8_MAX && mailbox.pf_number <= kMaxPfNumber &&
           payload_size <= kMaxPayloadSize;
}

IOCTL_REQUEST_HEADER header_of(const Mailbox& mailbox, const Opcode& opcode, std::size_t payload_size) {
    const IOCTL_REQUEST_HEADER header = {
        .opcode = opcode.opcode,
        .subsystem = static_cast<u8>(opcode.subsystem),
        .port_number = static_cast<u8>(mailbox.port),
        .domain = static_cast<u8>(mailbox.domain),
        .timeout = timeout_seconds(mailbox, opcode),
        .request_length = static_cast<u32>(payload_size),
        .version = static_cast<u8>(opcode.version),
        .reserved = 0,
        .pfnumber = static_cast<u16>(mailbox.pf_number),
    };
    // The configuration-space route dumps the header itself, once it has the bus.
    if (!mailbox.in_box) {
        log_debug("%s:IOCTL HEADER DUMP\n", "VOKA_IssueIOCTL");
        log_header(header);
        log_debug("%s:voka_glob.pf_number = 0x%x\n", "VOKA_IssueIOCTL", mailbox.pf_number);
    }
    return header;
}

int call_nic_driver(const Mailbox& mailbox, Buffer& request) {
    ifreq interface {};
    set_text(interface.ifr_name, mailbox.interface);
    interface.ifr_data = reinterpret_cast<char*>(request.data());
    log_debug("%s:ifrq.ifr_name = %s\n", "VOKA_IssueIOCTL", interface.ifr_name);
    return ioctl(mailbox.descriptor, SIOCDEVPRIVATE, &interface);
}

/// `command` is the end of `request`. Returns 0 when its header holds the firmware's verdict.
Status call_driver(const Mailbox& mailbox, Buffer& request, ByteView command) {
    const auto sent = command.read_padded<IOCTL_RESPONSE_HEADER>();
    const int result = mailbox.driver == DriverType::nic ? call_nic_driver(mailbox, request)
                                                         : ioctl(mailbox.descriptor, kIscsiRequest, request.data());
    if (result == 0) return kSuccess;

    const int error = errno;
    log_error("%s:Unable to process command ioctl_result = %d errno = %d err_str = %s\n", "VOKA_IssueIOCTL", result,
              error, std::strerror(error));
    if (error == EIO) return VOKA_STATUS_ARM_TIMEOUT;

    // A driver also fails the call when the firmware refuses. But an untouched header has the timeout for a status.
    const auto returned = command.read_padded<IOCTL_RESPONSE_HEADER>();
    return returned.status != 0 && !std::ranges::equal(bytes_of(returned), bytes_of(sent)) ? kSuccess : kFailed;
}

Status deliver(const Mailbox& mailbox, Buffer& request, std::span<u8> command) {
    if (!mailbox.in_box) return call_driver(mailbox, request, command);
    return mailbox.address ? VOKA_issue_pci_ioctl(*mailbox.address, mailbox.driver, command) : kFailed;
}

}  // namespace

Reply VOKA_IssueIOCTL(const Mailbox& mailbox, const Opcode& opcode, std::span<u8> payload) {
    Reply reply = {.subsystem = opcode.subsystem, .opcode = opcode.opcode};
    log_debug("%s:before getting OsHandle=%d\n", __func__, mailbox.descriptor);
    if (!has_route(mailbox, opcode.route) || !fits_header(mailbox, payload.size())) return reply;

    // Only the NIC driver wants something before the header; the other routes take the command alone.
    const std::string_view signature = mailbox.driver == DriverType::nic ? kNicSignature : "";
    Buffer request(signature.size() + kMailboxHeaderSize + payload.size());
    const std::span<u8> command = std::span(request).subspan(signature.size());
    store_bytes(request, 0, text_bytes(signature));
    store(command, 0, header_of(mailbox, opcode, payload.size()));
    store_bytes(command, kMailboxHeaderSize, payload);

    reply.transport = deliver(mailbox, request, command);
    if (reply.transport != kSuccess) return reply;

    const auto header = ByteView(command).read_padded<IOCTL_RESPONSE_HEADER>();
    reply.status = header.status;
    reply.additional_status = header.additional_status;
    reply.response_length = header.response_length;
    reply.actual_response_length = header.actual_response_length;
    store_bytes(payload, 0, command.subspan(kMailboxHeaderSize));
    return reply;
}

namespace {

Status mapped(const Reply& reply) {
    return VokaStatusFromIOCTLResponse(reply.status, reply.additional_status, reply.opcode);
}

/// Both command paths name the descriptor before they send. False for a kind of function that has none, to which
/// nothing is sent.
bool log_descriptor(const Mailbox& mailbox, const char* path) {
    if (mailbox.driver != DriverType::iscsi && mailbox.driver != DriverType::nic) return false;
    log_info("%s:oshandle is %d\n", path, mailbox.descriptor);
    return true;
}

}  // namespace

Status status_of(const Reply& reply) {
    if (reply.transport != kSuccess) return kFailed;
    if (reply.status == 0) return kSuccess;

    if (reply.additional_status != kLinkDown) {
        constexpr char kPath[] = "VOKA_prepare_mailbox_cmd";
        log_error("%s:The IOCTL with opcode:0x%x subsystem:0x%x failed with status 0x%x\n", kPath, reply.opcode,
                  static_cast<unsigned>(reply.subsystem), reply.status);
        log_error("%s:actual response length is %d\n", kPath, reply.actual_response_length);
        log_error("%s:additional status is:0x%x\n", kPath, reply.additional_status);
    }
    return mapped(reply);
}

Status status_of_own_command(const Reply& reply, const char* command) {
    if (reply.transport != kSuccess) return kFailed;
    if (reply.status == 0) return kSuccess;

    log_error("%s:IOCTL with opcode:0x%x subsystem:0x%x failed with status 0x%x\n", command, reply.opcode,
              static_cast<unsigned>(reply.subsystem), reply.status);
    log_error("%s:Actual response length = %d\n", command, reply.actual_response_length);
    log_error("%s:Additional status = 0x%x\n", command, reply.additional_status);
    return mapped(reply);
}

Status VOKA_prepare_mailbox_cmd(const Mailbox& mailbox, const Opcode& opcode, std::span<u8> payload) {
    if (!log_descriptor(mailbox, __func__)) return kFailed;
    return status_of(VOKA_IssueIOCTL(mailbox, opcode, payload));
}

Status VOKA_get_mailbox_cmd_size(const Mailbox& mailbox, const Opcode& opcode, std::span<u8> payload,
                                 std::size_t& needed) {
    needed = 0;
    if (!log_descriptor(mailbox, __func__)) return kFailed;
    const Reply reply = VOKA_IssueIOCTL(mailbox, opcode, payload);
    if (reply.transport != kSuccess) return kFailed;
    if (reply.status != 0 && reply.status != kInsufficientBuffer) {
        if (reply.additional_status != kLinkDown) {
            log_error("%s: The IOCTL with opcode: 0x%x subsystem: 0x%x failed with status 0x%x\n", __func__,
                      reply.opcode, static_cast<unsigned>(reply.subsystem), reply.status);
            log_error("%s: Additional status 0x%x\n", __func__, reply.additional_status);
        }
        return mapped(reply);
    }
    if (reply.actual_response_length > kMaxPayloadSize) return kFailed;
    needed = reply.actual_response_length;
    return kSuccess;
}

}  // namespace voka
