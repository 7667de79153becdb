// Running iscsiadm, and finding what is a function's among open-iscsi's records and sessions.
#pragma once

#include <set>
#include <string>

#include "base/log.hpp"
#include "host/tool.hpp"
#include "iscsi/open_iscsi/listings.hpp"

namespace voka {

// Exit statuses.
inline constexpr int kNoRecordFound = 21;
inline constexpr int kLoginAuthenticationFailed = 24;

/// Who runs a command, as its log line names it: "VOKA_op_iscsi_login:cmd = iscsiadm -m node ...".
struct RunBy {
    RunBy(const char* name, LogLevel at = LogLevel::debug) : routine(name), level(at) {}

    const char* routine;
    LogLevel level;
};

/// Runs a command that changes something, and gives its exit status.
int run_iscsiadm(RunBy by, Arguments arguments);
/// The same for a command that carries a CHAP name or secret, and so must not be logged.
int run_iscsiadm_unlogged(Arguments arguments);
/// Runs a command that only reports.
ToolResult query_iscsiadm(RunBy by, Arguments arguments);

constexpr Status status_of_exit(int exit_status) {
    return exit_status == 0 ? kSuccess : kFailed;
}
/// For a command that has done its job when there was nothing to work on.
constexpr bool is_done_or_empty(int exit_status) {
    return exit_status == 0 || exit_status == kNoRecordFound;
}

// ---- Ifaces. `node` is any node below the function. ----

/// The function's MAC address as last read, with colons.
std::string VOKA_convert_mac(Node& node);

/// The iface record that ties the function's IPv4 or IPv6 records and sessions to it.
std::string VOKA_get_iscsi_iface(Node& node, u8 ip_type);

/// The ifaces over which a Target's portals are reached.
std::set<std::string> ifaces_of_target(Node& target);

// ---- Sessions ----

/// The firmware logs in to a boot target by itself, and open-iscsi takes that session over under the plain interface.
enum class SessionOrigin { library, firmware };

SessionOrigin origin_of(Node& session);

/// The sessions of the whole host, at one moment.
class SessionSnapshot {
public:
    explicit SessionSnapshot(RunBy by);

    /// False when iscsiadm failed, and so listed none.
    bool is_complete() const { return is_done_or_empty(exit_status_); }
    /// True also when iscsiadm failed.
    bool lists_none() const { return by_target_.empty(); }
    int exit_status() const { return exit_status_; }
    /// The function's session with a portal of a Target, or null.
    const ListedSession* find(Node& target, const Portal& portal, SessionOrigin origin) const;
    /// The same, looking only at the portal that is listed first for the target.
    const ListedSession* find_on_first_portal(Node& target, const Portal& portal, SessionOrigin origin) const;
    /// What a Session group stands for, or null.
    const ListedSession* find(Node& session) const;

private:
    int exit_status_;
    std::multimap<std::string, ListedSession> by_target_;  ///< by the name in lower case
};

/// The session with its negotiated options and its devices; nothing when it has ended.
struct WholeSession {
    ListedSession session;
    std::string text;  ///< as iscsiadm printed it
};
std::optional<WholeSession> read_whole_session(RunBy by, const ListedSession& session);

/// The first line of a file in sysfs.
std::optional<std::string> read_attribute(const std::string& path);

}  // namespace voka
