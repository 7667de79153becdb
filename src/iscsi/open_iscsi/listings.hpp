// What iscsiadm and the kernel print, as values. The parsers match whole fields, and skip what they cannot read.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "iscsi/portal.hpp"

namespace voka {

/// "192.0.2.10:3260,1" or "[fe80::1]:3260,1", with the address spelled as it was listed.
struct ListedPortal {
    static std::optional<ListedPortal> parse(std::string_view text);
    Portal portal() const { return {address, port}; }

    std::string address;
    std::string port;
    std::string tag;
};

/// Names and values, of lines such as "SID: 3" or "node.session.iscsi.ERL = 0".
using Settings = std::map<std::string, std::string, std::less<>>;

/// Empty for a name that is not there.
std::string_view setting(const Settings& settings, std::string_view name);

// ---- iscsiadm -m discovery -P3 ----

struct DiscoveryListing {
    enum class Section { send_targets, isns, manual, firmware };
    struct Record {
        Section section;
        std::string target_name;
        ListedPortal portal;
        std::string iface;
        std::size_t line;  ///< of the iface, counted from 0
    };

    std::vector<Record> records;
    std::vector<Portal> isns_servers;
};

DiscoveryListing parse_discovery_listing(std::string_view text);
/// The section that a line such as "iSNS:" opens.
std::optional<DiscoveryListing::Section> section_opened_by(std::string_view line);
/// The line that opens a section: "iSNS:".
std::string marker_of(DiscoveryListing::Section section);

// ---- iscsiadm -m session -P1 or -P3 ----

struct ScsiAddress {
    /// Of "scsi3 Channel 00 Id 0 Lun: 1", or of the kernel's "Host: scsi3 Channel: 00 Id: 00 Lun: 01".
    static std::optional<ScsiAddress> parse(std::string_view line);
    /// "3:0:0:1", as sysfs names the device.
    std::string text() const;

    unsigned host;
    unsigned channel;
    unsigned id;
    unsigned lun;
};

struct AttachedDevice {
    ScsiAddress address;
    std::string disk;  ///< "sdb"; empty for a LUN that is no disk
};

struct ListedSession {
    std::string target_name;
    ListedPortal current_portal;  ///< where the target has redirected it
    ListedPortal persistent_portal;
    std::string iface;
    Settings settings;
    std::vector<AttachedDevice> devices;

    std::string sid() const { return std::string(setting(settings, "SID")); }
};

std::vector<ListedSession> parse_sessions(std::string_view text);

// ---- Others ----

/// A node record, with each setting under the last part of its key: "ERL".
Settings parse_node_record(std::string_view text);

/// One record of a node listing (`iscsiadm -m node -T ...`), from its "# BEGIN RECORD" line on.
struct ListedNodeRecord {
    /// Its settings in the order listed, each under its whole key: "node.conn[0].address".
    std::vector<std::pair<std::string, std::string>> settings;
    bool ended = false;  ///< whether its "# END RECORD" line came

    /// The last value listed under the key; empty when there is none.
    std::string_view value(std::string_view key) const;
};

std::vector<ListedNodeRecord> parse_node_records(std::string_view text);

/// The counters of one session in the output of --stats; nothing when it is not among them.
std::optional<Settings> parse_session_counters(std::string_view text, std::string_view sid);

struct ScsiIdentity {
    std::string vendor;
    std::string model;
};

/// The first words of a device's vendor and model in /proc/scsi/scsi. `address` is a ScsiAddress's text.
std::optional<ScsiIdentity> parse_scsi_identity(std::string_view text, std::string_view address);

}  // namespace voka
