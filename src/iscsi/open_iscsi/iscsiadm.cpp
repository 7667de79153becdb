#include "iscsi/open_iscsi/iscsiadm.hpp"

#include "frame/handler.hpp"
#include "host/distribution.hpp"
#include "host/fields.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

/// Their open-iscsi may know a function by one iface, without the suffix of an address family.
constexpr int kDistributionsWithPlainIface[] = {12, 14, 15, 18, 23};

/// As the NIC side wrote it: "02-11-22-33-44-55".
std::string mac_address_of(Node& node) {
    return cached(*iscsi_function(node).group, "Network/NICConfiguration/MACAddress");
}

Arguments command_of(Arguments arguments) {
    arguments.insert(arguments.begin(), "iscsiadm");
    return arguments;
}

Arguments logged(RunBy by, Arguments command) {
    pdebug(LogMask::backend, by.level, "%s:cmd = %s\n", by.routine, printable(join(command, " ")).c_str());
    return command;
}

std::string interface_name(Node& node) {
    return "de2diziv." + VOKA_convert_mac(node);
}

bool iface_exists(std::string_view iface) {
    const ToolResult listing = query_iscsiadm("VOKA_get_iscsi_iface", {"-m", "iface"});
    return listing.ok() &&
           std::ranges::any_of(lines(listing.output), [&](std::string_view line) { return first_word(line) == iface; });
}

/// A boot session runs over the plain interface, any other over the iface of its address family.
bool runs_over_function(const ListedSession& session, Node& target, SessionOrigin origin) {
    const u8 ip_type = session.persistent_portal.portal().ip_type();
    if (iequals(session.iface, VOKA_get_iscsi_iface(target, ip_type))) return true;
    return origin == SessionOrigin::firmware && iequals(session.iface, interface_name(target));
}

}  // namespace

int run_iscsiadm(RunBy by, Arguments arguments) {
    return run_tool(logged(by, command_of(std::move(arguments)))).exit_status;
}

int run_iscsiadm_unlogged(Arguments arguments) {
    return run_tool(command_of(std::move(arguments))).exit_status;
}

ToolResult query_iscsiadm(RunBy by, Arguments arguments) {
    return query_tool(logged(by, command_of(std::move(arguments))));
}

std::string VOKA_convert_mac(Node& node) {
    return replace_all(mac_address_of(node), '-', ':');
}

std::string VOKA_get_iscsi_iface(Node& node, u8 ip_type) {
    log_debug("%s:mac_address = %s\n", __func__, mac_address_of(node).c_str());
    const std::string interface = interface_name(node);
    std::string iface = interface + (ip_type == kIpTypeV6 ? ".ipv6.0" : ".ipv4.0");
    if (std::ranges::count(kDistributionsWithPlainIface, find_os_distribution()) != 0 && !iface_exists(iface)) {
        iface = interface;
    }
    log_debug("%s:iface = %s\n", __func__, iface.c_str());
    return iface;
}

std::set<std::string> ifaces_of_target(Node& target) {
    std::set<std::string> ifaces;
    for (Node& portal : instances(target, "TargetPortal")) {
        ifaces.insert(VOKA_get_iscsi_iface(target, Portal::of(portal).ip_type()));
    }
    return ifaces;
}

SessionOrigin origin_of(Node& session) {
    return has_handle(session) ? SessionOrigin::firmware : SessionOrigin::library;
}

SessionSnapshot::SessionSnapshot(RunBy by) {
    const ToolResult listing = query_iscsiadm(by, {"-m", "session", "-P1"});
    exit_status_ = listing.exit_status;
    if (!listing.ok()) return;
    for (const ListedSession& session : parse_sessions(listing.output)) {
        by_target_.emplace(to_lower(session.target_name), session);
    }
}

const ListedSession* SessionSnapshot::find(Node& target, const Portal& portal, SessionOrigin origin) const {
    const auto [first, end] = by_target_.equal_range(to_lower(name_of_target(target)));
    for (auto entry = first; entry != end; ++entry) {
        const ListedSession& session = entry->second;
        if (session.persistent_portal.portal() == portal && runs_over_function(session, target, origin))
            return &session;
    }
    return nullptr;
}

const ListedSession* SessionSnapshot::find_on_first_portal(Node& target, const Portal& portal,
                                                           SessionOrigin origin) const {
    const auto [first, end] = by_target_.equal_range(to_lower(name_of_target(target)));
    for (auto entry = first; entry != end && entry->second.persistent_portal.portal() == portal; ++entry) {
        if (runs_over_function(entry->second, target, origin)) return &entry->second;
    }
    return nullptr;
}

const ListedSession* SessionSnapshot::find(Node& session) const {
    const auto portal = destination_of(session);
    return portal ? find(session.parent(), *portal, origin_of(session)) : nullptr;
}

std::optional<WholeSession> read_whole_session(RunBy by, const ListedSession& session) {
    const ToolResult listing = query_iscsiadm(by, {"-m", "session", "-r", session.sid(), "-P3"});
    if (!listing.ok()) return std::nullopt;
    for (ListedSession& whole : parse_sessions(listing.output)) {
        if (whole.sid() == session.sid()) return WholeSession{std::move(whole), listing.output};
    }
    return std::nullopt;
}

std::optional<std::string> read_attribute(const std::string& path) {
    const auto content = read_file(path);
    if (!content) return std::nullopt;
    return content->substr(0, content->find('\n'));
}

}  // namespace voka
