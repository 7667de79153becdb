#pragma once

#include <optional>
#include <string>
#include <vector>

/// How the shim and the stand-in tools reach the model: one connection for each call, so that a
/// client never holds a descriptor of the simulator's.
namespace voka::sim {

/// The simulator's own files, inside the host's private /dev.
inline constexpr const char* kToolDirectory = "/dev/.voka-sim/tools";
inline constexpr const char* kShimPath = "/dev/.voka-sim/shim.so";
/// Nothing can be mounted inside /proc, so the shim opens the second path in place of the first.
inline constexpr const char* kScsiListPath = "/proc/scsi/scsi";
inline constexpr const char* kScsiListStandIn = "/dev/.voka-sim/scsi";
/// While this file exists, uname() gives its text as the kernel's release.
inline constexpr const char* kKernelReleaseFile = "/dev/.voka-sim/release";
/// While this file exists, a record lock on a file whose path it holds (one a line) is refused with ENOLCK, as a file
/// system without locks refuses it.
inline constexpr const char* kRefusedLocksFile = "/dev/.voka-sim/refused-locks";

enum class Call {
    nic_ioctl,        ///< interface, signature, command -> errno; answer
    iscsi_ioctl,      ///< device node, command -> errno; answer
    driver_info,      ///< interface -> errno or kKernelAnswers; driver, version, firmware, PCI address
    mailbox_claim,    ///< PCI address -> 0 when the adapter is clear to send; what it does after a request's first word
    mailbox_frame,    ///< PCI address, frame -> 0; the words of the answer
    mailbox_release,  ///< PCI address
    tool,             ///< directory, arguments... -> exit status or kRunRealTool; output, errors
};

/// What an adapter does once it has taken the first word of a request, as mailbox_claim says: it goes on listening
/// (no field), starts to send, or falls silent.
inline constexpr const char* kStartsToSend = "sends";
inline constexpr const char* kFallsSilent = "silent";

/// In place of an exit status: run the machine's tool, then print the output if it succeeded.
inline constexpr int kRunRealTool = -1;
/// In place of an errno: the request is about no adapter, and the machine's kernel answers it.
inline constexpr int kKernelAnswers = -1;

struct Message {
    Call call{};
    int number = 0;  ///< the caller's process id, or the result of a reply
    std::vector<std::string> fields{};
};

/// Sends the one message that a connection carries in this direction.
void send_message(int connection, const Message& message);
/// Reads until the peer is done. Nothing if it died halfway.
std::optional<Message> receive_message(int connection);

/// A listening socket for the model of this network namespace, or -1.
int listen_for_calls();
/// Lets this process, though not its children, call the model without a socket.
void answer_own_calls(Message (*model)(const Message&));
/// The model's reply; nothing outside a simulated host.
std::optional<Message> call_model(Call call, std::vector<std::string> fields);

}  // namespace voka::sim
