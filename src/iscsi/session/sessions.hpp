// The Session and Connection groups of a target, and the firmware's sessions behind them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/wire/session.hpp"
#include "frame/function.hpp"
#include "iscsi/portal.hpp"
#include "tree/call.hpp"

namespace voka {

/// Whether a session, connection or LUN is the firmware's. Those of open-iscsi have no handle.
inline bool has_handle(Node& group) {
    return group.handle().vx_port_number != 0;
}

/// What tells a target's sessions, and their persistent logins, apart.
struct SessionKey {
    bool operator==(const SessionKey&) const = default;

    Portal portal;
    u16 qualifier = 0;
    std::string initiator_name;
};

// ---- As last seen: no command is sent ----

/// Where the session's connection leads; nothing without a connection.
std::optional<Portal> destination_of(Node& session);
u16 qualifier_of(Node& session);
/// Nothing without a connection.
std::optional<SessionKey> key_of(Node& session);
/// The first of the target's sessions to this portal, or null; the search ends at a session without a connection.
Node* find_session(Node& target, const Portal& portal);

/// Whether a SessionStatus is "Closed" or "Login Failed".
bool is_closed(std::string_view session_status);
/// Whether the session's SessionStatus, read anew, is closed. A session whose status cannot be read may well be logged
/// in, and the failed read leaves the last status as it was.
bool reads_closed(Node& session);

/// Whether the session's iSCSIBoot is "True" and its SessionStatus is this one.
bool is_boot_session_in_state(Node& session, std::string_view session_status);

// ---- From the firmware ----

SessionKey key_of(const MGMT_SESSION_INFO& info);
/// The qualifier as four hexadecimal digits.
std::string qualifier_text(const MGMT_SESSION_INFO& info);
/// What SessionStatus shows for the record's state bits.
const char* session_status_text(u32 status);

inline bool is_boot(const MGMT_SESSION_INFO& info) {
    return (info.session_flags & kSessionBootTarget) != 0;
}

inline bool is_persistent(const MGMT_SESSION_INFO& info) {
    return (info.session_flags & kSessionNotPersistent) == 0;
}

/// How a guard sees a session. A portal delete keeps the instance of a closed session whose persistent login it took
/// out: the firmware has no such session any more, so it is not logged in.
enum class Standing { logged_in, closed, gone };
/// From SessionStatus, read anew. A session whose status cannot be read may well be logged in, unless the firmware has
/// no session under its handle; then the failed read leaves no status behind.
Standing standing_of(Node& session);
/// Whether the firmware has no session under the session's handle.
bool is_gone_from_firmware(Node& session);

/// The handles of the function's active sessions, or nothing with `status` the result to return: the size query's
/// own (0 when the firmware has no list to give) with the last status 31, or 1 with 84.
std::optional<std::vector<u32>> get_session_handles(const Function& function, Status& status);

/// Nothing, with the last status 85, when the record cannot be read.
std::optional<MGMT_SESSION_INFO> VOKA_get_session_params(const Function& function, u32 session_handle);
/// The same for a Session group; nothing without a handle.
std::optional<MGMT_SESSION_INFO> record_of(Node& session);

/// Caches the properties of a session and its connection. Returns 1 when the record is of another connection.
Status show_session_record(Node& session, const MGMT_SESSION_INFO& info);
/// Reads the properties of a session and its connection anew. Returns 0 or 1.
Status get_session_attribs(Node& session);

/// Under open-iscsi, the target of a boot session may be known to the firmware alone: this makes it, with the portal
/// of the session's connection, and saves it. Null when it exists, or cannot be made whole.
Node* VOKA_get_boot_target(Node& lhba, const MGMT_SESSION_INFO& info);

/// Brings in the initiator's sessions, or only those of `target`.
Status get_all_sessions(Node& lhba, Node* target = nullptr);

/// Says whether the first active session of a target is persistent; `persistent` stays empty when there is none.
Status VOKA_get_tgt_persistent_val(Node& lhba, std::string_view target_name, std::optional<bool>& persistent);

// ---- Building ----

// These fill the negotiated options of a session, and of its connection.
void show_negotiated_options(Node& session, const MGMT_SESSION_LOGIN_OPTIONS& negotiated);
void show_negotiated_options(Node& session, const MGMT_CONN_LOGIN_OPTIONS& negotiated);

/// A new session with the target's login options, and `negotiated`. Null at the limit.
Node* setup_session(Node& target, u32 session_handle, const MGMT_SESSION_LOGIN_OPTIONS& negotiated, Node& portal,
                    const Call* origin);
/// Null when the session has its connection already.
Node* setup_connection(Node& session, u32 connection_handle, const MGMT_CONN_LOGIN_OPTIONS& negotiated);

}  // namespace voka
