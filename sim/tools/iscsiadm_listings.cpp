// What iscsiadm 2.1 prints.

#include "sim/tools/open_iscsi.hpp"

namespace voka::sim {
namespace {

using NodeRecord = OpenIscsi::NodeRecord;

// The test for an empty value comes first, so an unset password shows as "<empty>" and only a real
// one as stars. Searching for "password" within the key covers password_in too.
std::string shown_value(const NodeRecord& node, const std::string& key) {
    const std::string& value = node.settings.at(key);
    if (value.empty()) return "<empty>";
    return key.find("password") != std::string::npos ? "********" : value;
}

/// A target is named once for the records that follow, and so is a portal.
std::string node_tree(const OpenIscsi& state, const OpenIscsi::DiscoveryRecord* origin) {
    std::string text;
    const NodeRecord* previous = nullptr;
    for (const NodeRecord& node : state.nodes) {
        // A null origin selects the nodes that belong to no discovery record. Nodes passed over
        // here do not become previous, so they do not break up a group.
        if (node.origin != origin) continue;
        // Only the neighbour printed before is compared: nodes in the order A, A, B, A name target
        // A twice.
        const bool same_target = previous != nullptr && previous->target_name == node.target_name;
        if (!same_target) text += "Target: " + node.target_name + "\n";
        // A new target prints its portal even if that equals the one before. The order of the test
        // also keeps previous from being read while it is null.
        if (!same_target || previous->portal != node.portal) text += "\tPortal: " + portal_text(node) + "\n";
        text += "\t\tIface Name: " + node.iface + "\n";
        previous = &node;
    }
    return text;
}

std::string discovery_tree(const OpenIscsi& state, std::string_view type) {
    std::string text;
    for (const OpenIscsi::DiscoveryRecord& record : state.discoveries) {
        if (record.type != type) continue;
        text += printed("DiscoveryAddress: %s,%u\n", record.portal.address.c_str(), record.portal.port);
        // Nodes are matched by the record's address, so the loop must refer to the stored record
        // and not to a copy.
        text += node_tree(state, &record);
    }
    return text;
}

// Empty content is what tells that a section has no targets, so the trees must return no text at
// all in that case.
std::string section(const std::string& name, const std::string& content) {
    return name + ":\n" + (content.empty() ? "No targets found.\n" : content);
}

// The rows of stars are as long as the title: "CHAP:" gets five.
std::string banner(const std::string& title) {
    const std::string stars = "\t\t" + std::string(title.size(), '*') + "\n";
    return stars + "\t\t" + title + "\n" + stars;
}

// All three state lines follow from logged_in, so a session shows either "LOGGED IN", "LOGGED_IN"
// and "NO CHANGE" or "TRANSPORT WAIT", "FAILED" and "REOPEN".
std::string interface_part(const OpenIscsi::Session& session) {
    return banner("Interface:") +
           printed(
               "\t\tIface Name: %s\n\t\tIface Transport: de2diziv\n\t\tIface Initiatorname: iqn.2000-01.test:host\n"
               "\t\tIface IPaddress: <empty>\n\t\tIface HWaddress: %s\n\t\tIface Netdev: <empty>\n\t\tSID: %u\n"
               "\t\tiSCSI Connection State: %s\n\t\tiSCSI Session State: %s\n"
               "\t\tInternal iscsid Session State: %s\n",
               session.node.iface.c_str(), mac_text(session.function->mac).c_str(), session.sid,
               session.logged_in ? "LOGGED IN" : "TRANSPORT WAIT", session.logged_in ? "LOGGED_IN" : "FAILED",
               session.logged_in ? "NO CHANGE" : "REOPEN");
}

std::string parameter_part(const NodeRecord& node) {
    std::string text;
    // Looks a value up by its full key but prints the short name: "node.session.auth." and
    // "username" give a line "username: ...". The key must exist in the settings, since
    // shown_value reads it with at(), and passwords come out masked.
    const auto add = [&](const std::string& prefix, std::initializer_list<std::string> names) {
        for (const std::string& name : names) text += "\t\t" + name + ": " + shown_value(node, prefix + name) + "\n";
    };
    text += banner("CHAP:");
    add("node.session.auth.", {"username", "password", "username_in", "password_in"});
    text += banner("Negotiated iSCSI params:");
    add("node.conn[0].iscsi.", {"HeaderDigest", "DataDigest", "MaxRecvDataSegmentLength", "MaxXmitDataSegmentLength"});
    add("node.session.iscsi.",
        {"FirstBurstLength", "MaxBurstLength", "ImmediateData", "InitialR2T", "MaxOutstandingR2T"});
    return text;
}

std::string device_part(const OpenIscsi::Session& session) {
    // The adapter's unit serves as the SCSI host number and the session number as the target's Id,
    // which ties the lines to one session.
    const unsigned host = session.function->unit;
    std::string text = banner("Attached SCSI devices:") + printed("\t\tHost Number: %u\tState: running\n", host);
    for (const OpenIscsi::Device& device : session.devices) {
        text += printed("\t\tscsi%u Channel 00 Id %u Lun: %u\n", host, session.sid, device.lun);
        // A device without a disk name keeps its Lun line and lacks only this one.
        if (!device.disk.empty()) text += "\t\t\tAttached scsi disk " + device.disk + "\t\tState: running\n";
    }
    return text;
}

}  // namespace

// Prefers the address as the user spelled it. The portal decides on the brackets, since the
// spelling is stored without them: "2001:db8::1" with port 3260 and group 1 gives
// "[2001:db8::1]:3260,1", while an IPv4 address stays bare.
std::string portal_text(const NodeRecord& node) {
    const std::string& address = node.spelling.empty() ? node.portal.address : node.spelling;
    return (node.portal.is_ipv6() ? "[" + address + "]" : address) +
           printed(":%u,%u", node.portal.port, node.portal.group_tag);
}

// The STATIC section holds the nodes without an origin, the first two those of their discovery
// records. FIRMWARE is passed empty content and so reports no targets.
std::string discovery_listing(const OpenIscsi& state) {
    return section("SENDTARGETS", discovery_tree(state, "st")) + section("iSNS", discovery_tree(state, "isns")) +
           section("STATIC", node_tree(state, nullptr)) + section("FIRMWARE", "");
}

std::string record_listing(const NodeRecord& node) {
    std::string text = "# BEGIN RECORD 2.1.8\nnode.name = " + node.target_name + "\n";
    text += "iface.iscsi_ifacename = " + node.iface + "\n";
    text += "node.tpgt = " + std::to_string(node.portal.group_tag) + "\n";
    // The normalised address is printed here, not the spelling that portal_text prefers.
    text += "node.conn[0].address = " + node.portal.address + printed("\nnode.conn[0].port = %u\n", node.portal.port);
    // Goes through shown_value, so passwords are masked in this listing as well.
    for (const auto& [key, value] : node.settings) text += key + " = " + shown_value(node, key) + "\n";
    return text + "# END RECORD\n";
}

// Levels build on each other: 0 gives one line for a session, 1 a tree with the interface part, 2
// adds the parameters, and 3 the devices and the version lines at the top.
std::string session_listing(const std::vector<const OpenIscsi::Session*>& sessions, unsigned level) {
    std::string text = level == 3 ? "iSCSI Transport Class version 2.0-870\nversion 2.1.8\n" : "";
    const NodeRecord* previous = nullptr;
    for (const OpenIscsi::Session* session : sessions) {
        const NodeRecord& node = session->node;
        const std::string portal = portal_text(node);
        if (level == 0) {
            text +=
                printed("de2diziv: [%u] %s %s (non-flash)\n", session->sid, portal.c_str(), node.target_name.c_str());
            continue;
        }
        // Sessions are grouped by their neighbour only, as in node_tree, so those of one target
        // need to stand together to share a heading.
        const bool same_target = previous != nullptr && previous->target_name == node.target_name;
        if (!same_target) text += "Target: " + node.target_name + " (non-flash)\n";
        // A further session at the same portal gets an empty line in place of the two portal
        // lines.
        if (same_target && previous->portal == node.portal)
            text += "\n";
        else
            text += "\tCurrent Portal: " + portal + "\n\tPersistent Portal: " + portal + "\n";
        text += interface_part(*session);
        if (level >= 2) text += parameter_part(node);
        if (level >= 3) text += device_part(*session);
        previous = &node;
    }
    return text;
}

// The larger counters are derived from the session number, so that listings of different sessions
// can be told apart: session 3 shows 6000000003 octets sent, 1003 commands and 903 responses. The
// others are fixed.
std::string statistics_listing(const OpenIscsi::Session& session) {
    const unsigned sid = session.sid;
    return printed(
        "Stats for session [sid: %u, target: %s, portal: %s,%u]\niSCSI SNMP:\n\ttxdata_octets: %llu\n"
        "\trxdata_octets: %llu\n\tnoptx_pdus: 0\n\tscsicmd_pdus: %u\n\ttmfcmd_pdus: 0\n\tscsirsp_pdus: %u\n"
        "\tdigest_err: 1\n\ttimeout_err: 2\niSCSI Extended:\n\teh_abort_cnt: 0\n",
        sid, session.node.target_name.c_str(), session.node.portal.address.c_str(), session.node.portal.port,
        6'000'000'000ULL + sid, 7'000'000'000ULL + sid, 1000 + sid, 900 + sid);
}

}  // namespace voka::sim
