#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "sim/firmware/storage.hpp"
#include "sim/model/host.hpp"

namespace voka::sim {

/// What open-iscsi knows on a host: `host.state<OpenIscsi>()`. The stand-in for iscsiadm works on it.
struct OpenIscsi {
    /// By key, such as "node.startup". A blank credential is empty.
    using Settings = std::map<std::string, std::string>;

    struct DiscoveryRecord {
        std::string type;  ///< "st" or "isns"
        Portal portal;
        Settings settings{};
    };

    struct NodeRecord {
        std::string target_name;
        Portal portal;
        std::string iface;
        std::string spelling{};                   ///< of the address, when it was not given in the short form
        const DiscoveryRecord* origin = nullptr;  ///< null for a static record
        Settings settings = default_node_settings();
    };

    struct Device {
        unsigned lun;
        std::string disk;  ///< empty for a LUN that is no disk
    };

    struct Session {
        unsigned sid;
        Function* function;
        NodeRecord node;  ///< as it was at the login
        bool logged_in = true;
        std::vector<Device> devices{};
    };

    explicit OpenIscsi(Host& owner) : host(owner) {}

    static Settings default_node_settings();
    /// "de2diziv.02:...", which ".ipv4.0" or ".ipv6.0" makes the name of an iface.
    static std::string interface_of(const Function& function);
    /// The function behind an iface, or null.
    Function* function_of(const std::string& iface) const;

    /// Starts a session, without any check, and attaches its devices.
    Session& log_in(const NodeRecord& node);
    /// Attaches the LUNs that the target has gained.
    void rescan(Session& session);
    /// Ends a session, as a logout does or a lost connection.
    void log_out(unsigned sid);
    bool has_session(const NodeRecord& node) const;

    Host& host;
    bool suffixed_ifaces = true;  ///< false for an open-iscsi that knows only one iface for each function
    std::list<DiscoveryRecord> discoveries;
    std::list<NodeRecord> nodes;
    std::list<Session> sessions;
    unsigned next_sid = 1;
    unsigned next_disk = 1;  ///< sda is the host's own
};

/// "3:0:7:1": a function is a SCSI host, and a session a target on it.
std::string scsi_address(const OpenIscsi::Session& session, const OpenIscsi::Device& device);

// What iscsiadm prints.

/// "[fe80::1]:3260,1"
std::string portal_text(const OpenIscsi::NodeRecord& node);
std::string discovery_listing(const OpenIscsi& state);
std::string record_listing(const OpenIscsi::NodeRecord& node);
/// At print level 0 to 3.
std::string session_listing(const std::vector<const OpenIscsi::Session*>& sessions, unsigned level);
std::string statistics_listing(const OpenIscsi::Session& session);

}  // namespace voka::sim
