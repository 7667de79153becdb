// open-iscsi's sessions, and what the kernel shows of them in sysfs and procfs.

#include "sim/tools/open_iscsi.hpp"

#include <algorithm>

#include "sim/firmware/network.hpp"
#include "sim/machine/files.hpp"
#include "sim/model/hooks.hpp"

namespace voka::sim {
namespace {

constexpr char kNameFile[] = "/etc/iscsi/initiatorname.iscsi";

// A host with any other iSCSI driver gets none of the files that attach_function writes.
bool runs_open_iscsi(const Host& host) {
    return host.iscsi_driver == IscsiDriver::open_iscsi || host.iscsi_driver == IscsiDriver::inbox;
}

/// sda to sdz, then sdaa.
std::string disk_name(unsigned index) {
    // The recursion gives all letters but the last. The minus one is there because no letter
    // stands for zero: index 25 is sdz, 26 is disk_name(0) plus "a", so sdaa, and 702 is
    // disk_name(26) plus "a", so sdaaa.
    const char last = static_cast<char>('a' + index % 26);
    return (index < 26 ? "sd" : disk_name(index / 26 - 1)) + last;
}

std::string connection_directory(unsigned sid) {
    return printed("/sys/class/iscsi_connection/connection%u:0", sid);
}

// Looks the LUN up afresh in the host's storage, so null means that the target or the LUN is no
// longer there, even if the session still lists the device. The pointer leads into the target's
// own list and should not be kept across a change to it.
const LogicalUnit* unit_of(const OpenIscsi::Session& session, unsigned lun) {
    const ScsiTarget* target = session.function->adapter.host.state<Storage>().find(session.node.target_name);
    if (target == nullptr) return nullptr;
    const auto found = std::ranges::find(target->luns, lun, &LogicalUnit::number);
    return found != target->luns.end() ? &*found : nullptr;
}

// Rebuilds the whole file from the sessions, so it has to run after a change to them or to their
// devices. A device whose LUN the target no longer has is left out here, though it stays in its
// session.
void write_scsi_list(const OpenIscsi& state) {
    std::string list = "Attached devices:\n";
    for (const OpenIscsi::Session& session : state.sessions) {
        for (const OpenIscsi::Device& device : session.devices) {
            const LogicalUnit* unit = unit_of(session, device.lun);
            if (unit == nullptr) continue;
            list +=
                printed("Host: scsi%u Channel: 00 Id: %02u Lun: %02u\n  Vendor: %-8s Model: %-16s Rev: 0001\n",
                        session.function->unit, session.sid, device.lun, unit->vendor.c_str(), unit->product.c_str());
            list += "  Type:   Direct-Access                    ANSI  SCSI revision: 05\n";
        }
    }
    write_file("/proc/scsi/scsi", list);
}

void attach_function(Function& function) {
    if (function.protocol != Protocol::iscsi || !runs_open_iscsi(function.adapter.host)) return;
    const std::string host = function.scsi_host_directory();
    write_file(host + "/vxiscsi_phys_port", printed("Port Identifier : %u\n", function.port_number));
    write_file(host + printed("/device/iscsi_host/host%u/hwaddress", function.unit), mac_text(function.mac) + "\n");
    // The initiator name belongs to the host and not to a function: the first iSCSI function to
    // attach writes it, and a name that is already there is kept.
    if (!file_exists(kNameFile))
        write_file(kNameFile, "## The name of this host.\nInitiatorName=iqn.2000-01.test:host\n");
}

const OnAttach kAttach{{attach_function}};

}  // namespace

std::string scsi_address(const OpenIscsi::Session& session, const OpenIscsi::Device& device) {
    return printed("%u:0:%u:%u", session.function->unit, session.sid, device.lun);
}

// A NodeRecord that is given no settings starts from these. The map sorts by key, so a walk over
// it meets the node.conn[0] keys before the node.session ones, whatever their order here.
OpenIscsi::Settings OpenIscsi::default_node_settings() {
    return {{"node.startup", "manual"},
            {"node.session.auth.authmethod", "None"},
            {"node.session.auth.username", ""},
            {"node.session.auth.password", ""},
            {"node.session.auth.username_in", ""},
            {"node.session.auth.password_in", ""},
            {"node.session.iscsi.InitialR2T", "No"},
            {"node.session.iscsi.ImmediateData", "Yes"},
            {"node.session.iscsi.FirstBurstLength", "262144"},
            {"node.session.iscsi.MaxBurstLength", "16776192"},
            {"node.session.iscsi.DefaultTime2Retain", "0"},
            {"node.session.iscsi.DefaultTime2Wait", "2"},
            {"node.session.iscsi.MaxConnections", "1"},
            {"node.session.iscsi.MaxOutstandingR2T", "1"},
            {"node.session.iscsi.ERL", "0"},
            {"node.conn[0].iscsi.MaxXmitDataSegmentLength", "0"},
            {"node.conn[0].iscsi.MaxRecvDataSegmentLength", "262144"},
            {"node.conn[0].iscsi.HeaderDigest", "None"},
            {"node.conn[0].iscsi.DataDigest", "None"}};
}

std::string OpenIscsi::interface_of(const Function& function) {
    return "de2diziv." + mac_text(function.mac);
}

// The name has to match in full, MAC address included. With suffixed_ifaces off, a name that ends
// in ".ipv4.0" or ".ipv6.0" finds nothing, even if its function exists.
Function* OpenIscsi::function_of(const std::string& iface) const {
    for (Function* function : host.functions()) {
        if (function->protocol != Protocol::iscsi) continue;
        const std::string interface = interface_of(*function);
        const bool suffixed = iface == interface + ".ipv4.0" || iface == interface + ".ipv6.0";
        if (iface == interface || (suffixed && suffixed_ifaces)) return function;
    }
    return nullptr;
}

// The iface of the node must be one that function_of can resolve, because the function is used at
// once. A std::list leaves its elements in place, so the returned reference holds through later
// logins, until log_out erases the session.
OpenIscsi::Session& OpenIscsi::log_in(const NodeRecord& node) {
    // iscsiadm lists sessions as sysfs happens to, not by number.
    Session& session = sessions.emplace_front(Session{next_sid++, function_of(node.iface), node});
    make_directories(connection_directory(session.sid));

    const Network& network = session.function->state<Network>();
    const bool ipv6 = node.portal.is_ipv6();
    // This file belongs to the function and the address family, not to the session: a second login
    // over the same pair rewrites it, and log_out leaves it in place.
    write_file(printed("/sys/class/iscsi_iface/ipv%d-iface-%u-0/ipaddress", ipv6 ? 6 : 4, session.function->unit),
               network.address_of(ipv6 ? Network::kLinkLocal : Network::kIpv4) + "\n");
    rescan(session);
    return session;
}

void OpenIscsi::rescan(Session& session) {
    const ScsiTarget* target = host.state<Storage>().find(session.node.target_name);
    if (target == nullptr) return;
    for (const LogicalUnit& unit : target->luns) {
        // This makes a rescan repeatable: a LUN that is already attached keeps its disk name, and
        // only a new number goes on to take one.
        if (std::ranges::count(session.devices, unit.number, &Device::lun) != 0) continue;
        // A unit without blocks is attached with no name and gets no /sys/block entry. The counter
        // is not turned back at a logout, so a new login gets new names; as it starts at 1, the
        // first disk is sdb.
        const Device device{unit.number, unit.blocks != 0 ? disk_name(next_disk++) : ""};
        session.devices.push_back(device);
        if (device.disk.empty()) continue;

        const std::string block = "/sys/block/" + device.disk;
        // The size in sysfs is in sectors of 512 bytes, whatever the block size: 1000 blocks of
        // 4096 bytes give 8000.
        write_file(block + "/size", std::to_string(unit.blocks * unit.block_size / 512) + "\n");
        write_file(block + "/queue/physical_block_size", printed("%u\n", unit.block_size));
        write_file(block + "/queue/max_sectors_kb", "1280\n");
        make_link(block + "/device", "../../../" + scsi_address(session, device));
    }
    write_scsi_list(*this);
}

// An unknown sid changes nothing. The disk entries go first, since their names are kept only in
// the session; the SCSI list comes last, so that it is built without the session.
void OpenIscsi::log_out(unsigned sid) {
    const auto session = std::ranges::find(sessions, sid, &Session::sid);
    if (session == sessions.end()) return;
    for (const Device& device : session->devices)
        if (!device.disk.empty()) remove_path("/sys/block/" + device.disk);
    remove_path(connection_directory(sid));
    sessions.erase(session);
    write_scsi_list(*this);
}

// All three parts must be equal, so the same target and portal over another iface counts as a
// separate session, even when both iface names lead to one function.
bool OpenIscsi::has_session(const NodeRecord& node) const {
    return std::ranges::any_of(sessions, [&](const Session& session) {
        return session.node.target_name == node.target_name && session.node.portal == node.portal &&
               session.node.iface == node.iface;
    });
}

}  // namespace voka::sim
