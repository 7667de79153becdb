// The iSCSI state of a whole host as text, for tests that compare it before and after.
#include "sim/firmware/iscsi_state.hpp"

#include "sim/firmware/boot_config.hpp"
#include "sim/firmware/boot_regions.hpp"
#include "sim/firmware/initiator.hpp"
#include "sim/firmware/isns.hpp"
#include "sim/tools/open_iscsi.hpp"

namespace voka::sim {
namespace {

std::string text_of(const Portal& portal) {
    return printed("%s:%u tag %u", portal.address.c_str(), portal.port, portal.group_tag);
}

// Each setting brings its own leading space, so the result joins straight onto the field before it
// and an empty collection adds nothing. Settings a=1 and b=2 give " a=1 b=2".
std::string text_of(const OpenIscsi::Settings& settings) {
    std::string text;
    for (const auto& [key, value] : settings) text += ' ' + key + '=' + value;
    return text;
}

// Each line starts with `owner`, since the lines of all functions end up in one text and a
// difference must be traceable to its function.
void add_logins(std::string& state, const std::string& owner, const Initiator& initiator) {
    state += owner + " initiator " + initiator.name + " alias " + initiator.alias + '\n';
    for (const Session& login : initiator.sessions) {
        // Only the numbers pass through `printed`. The options are written as hex, which keeps
        // binary content on one line and shows a change in any byte.
        state += owner + " login " + login.target_name + ' ' + text_of(login.portal) + " initiator " +
                 login.initiator_name +
                 printed(" qualifier %u status 0x%x flags 0x%x eto %u options ", login.qualifier, login.status,
                         login.flags, login.extended_timeout) +
                 login.options.hex() + '\n';
    }
    // A target without portals still gets its line, so its appearance or loss shows.
    for (const KnownTarget& target : initiator.discovered) {
        state += owner + " discovered " + target.name;
        for (const Portal& portal : target.portals) state += ' ' + text_of(portal);
        state += '\n';
    }
}

void add_open_iscsi(std::string& state, const OpenIscsi& open_iscsi) {
    for (const OpenIscsi::DiscoveryRecord& record : open_iscsi.discoveries) {
        state += "open-iscsi discovery " + record.type + ' ' + text_of(record.portal) + text_of(record.settings) + '\n';
    }
    for (const OpenIscsi::NodeRecord& node : open_iscsi.nodes) {
        // A node that came from discovery is tied to its record by that record's portal. The
        // pointer itself would differ between equal states. It is followed here, so the record has
        // to outlive the node.
        const std::string origin = node.origin == nullptr ? "static" : "from " + text_of(node.origin->portal);
        // The quotes make an empty spelling, or one with spaces at its ends, visible.
        state += "open-iscsi node " + node.target_name + ' ' + text_of(node.portal) + " iface " + node.iface +
                 " spelling '" + node.spelling + "' " + origin + text_of(node.settings) + '\n';
    }
    for (const OpenIscsi::Session& session : open_iscsi.sessions) {
        // Devices are only counted, so exchanging one for another leaves this line the same.
        state += "open-iscsi session " + session.node.target_name + ' ' + text_of(session.node.portal) + " iface " +
                 session.node.iface + (session.logged_in ? " logged in" : " logged out") +
                 printed(" devices %zu", session.devices.size()) + '\n';
    }
}

}  // namespace

// The walk has a fixed order: for each adapter its iSCSI functions, then its ports, and open-iscsi
// last. Two texts can therefore be compared as plain strings.
std::string iscsi_state(Host& host) {
    std::string state;
    for (Adapter& adapter : host.adapters) {
        for (Function* function : adapter.functions_of(Protocol::iscsi)) {
            const std::string owner = printed("adapter %u function %u", adapter.index, function->number);
            add_logins(state, owner, function->state<Initiator>());
            const Isns& isns = function->state<Isns>();
            state += owner + printed(" isns flags 0x%x entity ", isns.flags) + isns.entity;
            for (const Portal& server : isns.servers) state += ' ' + text_of(server);
            // The iSNS line stays open until its servers are appended. The newline that starts
            // this piece is the one that ends it.
            state += '\n' + owner + " boot record " + function->state<BootConfig>().record.hex() + '\n';
        }
        for (Port& port : adapter.ports) {
            // The chip is checked before `state<BootRegions>()` is asked for, because asking would
            // create regions on ports of other chips.
            if (adapter.chip != Chip::zephrin) continue;
            for (const auto& [number, image] : port.state<BootRegions>().images) {
                state +=
                    printed("adapter %u port %u region %u ", adapter.index, port.number, number) + image.hex() + '\n';
            }
        }
    }
    add_open_iscsi(state, host.state<OpenIscsi>());
    return state;
}

}  // namespace voka::sim
