// The properties of a Session and its Connection, from open-iscsi's view of the session and from sysfs.
#include "frame/handler.hpp"
#include "host/fields.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/open_iscsi/mirror.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

/// A name of iscsiadm's, and the property that shows its value.
struct Shown {
    std::string_view listed;
    std::string_view property;
};

constexpr Shown kSessionOptions[] = {
    {"InitialR2T", "InitialR2T"},
    {"ImmediateData", "ImmediateData"},
    {"FirstBurstLength", "FirstBurstLength"},
    {"MaxConnections", "MaxConnections"},
    {"MaxBurstLength", "MaxBurstLength"},
    {"MaxOutstandingR2T", "MaxOutstandingR2T"},
    {"DefaultTime2Wait", "DefaultTime2Wait"},
    {"DefaultTime2Retain", "DefaultTime2Retain"},
    {"ERL", "ErrorRecoveryLevel"},
};

constexpr Shown kConnectionOptions[] = {
    {"HeaderDigest", "HeaderDigest"},
    {"DataDigest", "DataDigest"},
    {"MaxRecvDataSegmentLength", "MaxSendDataSegmentLength"},
};

constexpr Shown kCounters[] = {
    {"txdata_octets", "TxDataOctetsHigh"}, {"rxdata_octets", "RxDataOctetsHigh"}, {"scsicmd_pdus", "CmdPdus"},
    {"scsirsp_pdus", "RspPdus"},           {"digest_err", "DigestErrors"},        {"timeout_err", "CxnTimeoutErrors"},
};

/// A property whose name is not listed keeps its value.
void cache_listed(Node& group, std::span<const Shown> table, const Settings& settings) {
    for (const auto& [listed, property] : table) {
        if (const std::string_view value = setting(settings, listed); !value.empty()) {
            set_prop_val(group, property, value);
        }
    }
}

/// Nothing when the settings do not tell.
const char* authentication_method(const Settings& options) {
    const auto has = [&](std::string_view name) { return !is_one_of(setting(options, name), {"", "<empty>"}); };
    const bool without_chap = iequals(setting(options, "authmethod"), kNone);
    const bool target_credential = !without_chap && has("username");
    const bool initiator_credential = !without_chap && has("username_in");
    log_debug(" flag_chap = %d, flag_tgt = %d and flag_ini = %d\n", without_chap, target_credential,
              initiator_credential);
    if (without_chap) return kNone;
    if (!target_credential) return nullptr;
    return initiator_credential ? kMutualChap : kOneWayChap;
}

void VOKA_op_set_session_connection_login_options(Node& session, Node& connection, const Settings& options) {
    Node& of_session = subgroup(session, "SessionNegotiatedLoginOptions");
    cache_listed(of_session, kSessionOptions, options);
    set_prop_val(of_session, "DataPDUInOrder", kNotAvailable);
    set_prop_val(of_session, "DataSequenceInOrder", kNotAvailable);

    Node& of_connection = subgroup(connection, "ConnectionNegotiatedLoginOptions");
    cache_listed(of_connection, kConnectionOptions, options);
    set_prop_val(of_connection, "TCPMSS", kNotAvailable);
    if (const char* method = authentication_method(options)) {
        set_prop_val(of_connection, "AuthenticationMethod", method);
    }
}

/// A session that the firmware opened has no node record, and its listing lacks two options that never vary there.
Settings options_of(const char* routine, const ListedSession& listed, SessionOrigin origin) {
    if (origin == SessionOrigin::library) {
        return parse_node_record(query_iscsiadm(routine, {"-m", "session", "-r", listed.sid()}).output);
    }
    Settings options = listed.settings;
    options["MaxConnections"] = "1";
    options["ERL"] = "0";
    return options;
}

/// What follows "connection3:" in the name of the connection of session 3.
std::optional<std::string> connection_id(const std::string& sid) {
    const std::string prefix = "connection" + sid + ":";
    for (const std::string& name : list_directory("/sys/class/iscsi_connection")) {
        if (name.starts_with(prefix)) return name.substr(prefix.size());
    }
    return std::nullopt;
}

/// The driver numbers the SCSI hosts of its functions below this.
constexpr unsigned kScsiHostsSearched = 128;
/// As much of the port attribute's first line as is read.
constexpr std::size_t kPortLineLength = 34;

/// What the driver writes after the ":" of "Port Identifier : 1"; nothing for a line that holds none.
std::optional<std::string> physical_port_in(std::string_view line) {
    line = line.substr(0, kPortLineLength);
    const auto colon = line.find(':');
    if (colon == line.npos) return std::nullopt;
    const std::string_view word = first_word(line.substr(colon + 1));
    if (word.empty()) return std::nullopt;
    return std::string(word);
}

/// The address of the function's SCSI host, which has the physical port and the MAC address of the session's
/// function. Nothing when no host is the function's, or a port attribute cannot be read as one.
std::optional<std::string> source_address(Node& session, const Portal& portal) {
    for (unsigned host = 0; host < kScsiHostsSearched; ++host) {
        const std::string folder = format("/sys/class/scsi_host/host%u", host);
        const auto line = read_attribute(folder + "/vxiscsi_phys_port");
        if (!line) continue;
        const auto port = physical_port_in(*line);
        if (!port) return std::nullopt;
        if (parse_number(*port) != iscsi_function(session).port) continue;
        if (read_attribute(format("%s/device/iscsi_host/host%u/hwaddress", folder.c_str(), host)) !=
            VOKA_convert_mac(session)) {
            continue;
        }
        return read_attribute(
            format("/sys/class/iscsi_iface/ipv%d-iface-%u-0/ipaddress", portal.is_ipv6() ? 6 : 4, host));
    }
    return std::nullopt;
}

/// The attributes of the listing that the session and its connection show, in the order in which they are sought.
constexpr std::string_view kAttributes[] = {"iSCSI Session State", "iSCSI Connection State", "SID",
                                            "Iface Initiatorname", "Current Portal",         "Persistent Portal"};

/// The text between the first ":" of a line and the next one, as "Persistent Portal: 192.0.2.10:3260,1" gives
/// " 192.0.2.10"; the third word of the initiator's name line.
std::string attribute_value(std::string_view name, std::string_view line) {
    if (name == "Iface Initiatorname") {
        const auto fields = words(line);
        return fields.size() > 2 ? std::string(fields[2]) : "";
    }
    const auto fields = split(line, ':');
    return fields.size() > 1 ? std::string(fields[1]) : "";
}

/// What the listing's lines give the session's attributes, line by line.
void log_attributes(const std::string& text, const Portal& portal, Node& connection) {
    constexpr char kRoutine[] = "VOKA_op_get_session_attribs";
    for (const std::string_view line : lines(text)) {
        const auto* name =
            std::ranges::find_if(kAttributes, [&](std::string_view sought) { return contains(line, sought); });
        if (name == std::end(kAttributes)) continue;
        const std::string value = attribute_value(*name, line);
        log_debug("buffer = %s\n", printable_line(line).c_str());
        log_debug("%s = %s\n", std::string(*name).c_str(), printable(value).c_str());
        if (!name->ends_with("Portal")) continue;

        const bool persistent = *name == "Persistent Portal";
        const std::string rest(line.substr(line.find(':') + 1));
        log_debug("%s:temp = %s\n", kRoutine, printable(value).c_str());
        log_debug("%s:ptr = %s and session_attribs = %s\n", kRoutine, printable_line(rest).c_str(),
                  std::string(*name).c_str());
        const std::string shown =
            cached(connection, persistent ? "DestinationIPAddress" : "RedirectedDestinationIPAddress");
        log_debug("%s:tgt_ip = %s,dest_ip = %s\n", kRoutine, portal.address().c_str(), printable(shown).c_str());
        log_debug(
            "%s:tgt_port = %s\n", kRoutine,
            printable(cached(connection, persistent ? "DestinationPortNumber" : "RedirectedDestinationPort")).c_str());
    }
}

void VOKA_op_get_session_attribs(Node& session, Node& connection, const WholeSession& whole, const Portal& portal) {
    const ListedSession& listed = whole.session;
    const std::string sid = listed.sid();
    const bool open = setting(listed.settings, "iSCSI Session State") == "LOGGED_IN";
    set_prop_val(session, "SessionStatus", open ? "Open" : "Close");
    set_prop_val(session, "SessionInitiatorName", setting(listed.settings, "Iface Initiatorname"));
    set_prop_val(session, "ISID", sid);
    set_prop_val(session, "ISIDQualifier", format("00%02x", static_cast<unsigned>(leading_int(sid, Base::hex))));

    const bool logged_in = setting(listed.settings, "iSCSI Connection State") == "LOGGED IN";
    set_prop_val(connection, "Status", logged_in ? "Logged-in" : "Connection closed");
    set_prop_val(connection, "RedirectedDestinationIPAddress", listed.current_portal.address);
    set_prop_val(connection, "RedirectedDestinationPort", listed.current_portal.port);
    log_attributes(whole.text, portal, connection);

    const auto id = connection_id(sid);
    if (!id) return;
    set_prop_val(connection, "iSCSIConnectionID", *id);
    set_prop_val(connection, "SourcePortNumber", kNotAvailable);
    if (const auto address = source_address(session, listed.persistent_portal.portal())) {
        set_prop_val(connection, "SourceIPAddress", *address);
    }
}

/// The details of a session, which `routine` reads on the way that its snapshot was taken.
Status read_session_details(const char* routine, Node& session, const Portal& portal, const SessionSnapshot& snapshot) {
    Node* connection = get_first_instance(session, "Connection");
    // Without a session list nothing can be told, not even that the session has ended.
    if (connection == nullptr || snapshot.exit_status() != 0) return kFailed;
    set_prop_val(session, "SessionTSIH", kNotAvailable);
    set_prop_val(session, "Persistent", "True");
    set_prop_val(*connection, "DestinationIPAddress", portal.address());
    set_prop_val(*connection, "DestinationPortNumber", portal.port());

    const ListedSession* running = snapshot.find(session);
    if (const auto whole = running != nullptr ? read_whole_session(routine, *running) : std::nullopt) {
        VOKA_op_get_session_attribs(session, *connection, *whole, portal);
        VOKA_op_set_session_connection_login_options(session, *connection,
                                                     options_of(routine, whole->session, origin_of(session)));
    }
    return kSuccess;
}

}  // namespace

Status VOKA_op_update_session_details(Node& session, const Portal& portal, const SessionSnapshot& snapshot) {
    return read_session_details(__func__, session, portal, snapshot);
}

Status VOKA_op_get_session_details(Node& session, const Portal& portal) {
    return read_session_details(__func__, session, portal, SessionSnapshot(__func__));
}

Status read_op_session_statistics(Node& session) {
    constexpr char kRoutine[] = "get_ssnAttr_Params";
    const std::string target_name = name_of_target(session.parent());
    log_info("In %s : target_name = %s\n", kRoutine, printable(target_name).c_str());
    const SessionSnapshot snapshot(kRoutine);
    const ListedSession* running = snapshot.find(session);
    if (running == nullptr) return kFailed;

    // The report covers every session of the target, on whatever portal and function.
    const ToolResult report =
        query_iscsiadm({kRoutine, LogLevel::information}, {"-m", "node", "-T", target_name, "--stats"});
    const auto counters = parse_session_counters(report.output, running->sid());
    if (!report.ok() || !counters) return kFailed;

    Node& statistics = subgroup(session, "iSCSISessionStatistics");
    cache_listed(statistics, kCounters, *counters);
    set_prop_val(statistics, "SessionTargetAlias", kNotAvailable);
    return set_prop_val(statistics, "SessionDirection", kNotAvailable);
}

}  // namespace voka
