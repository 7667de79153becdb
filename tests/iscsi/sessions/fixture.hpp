/*
 * Prepares a simulated initiator with sessions or known targets and drives the first target's
 * login, logout and refresh through the property tree. The start helpers boot the host, change the
 * simulated firmware's state and only then start, so that state is in place when start runs.
 * Afterwards a test acts through the tree and checks the outcome, the instances the tree lists or
 * the requests that were sent.
 */
#pragma once

#include "iscsi/settings/fixture.hpp"
#include "tree/node.hpp"

namespace voka::test {

/// For tests of the first target's sessions.
class InitiatorSessions : public InitiatorSettings {
protected:
    static inline const std::string kSession = kTarget + "Session0/";
    static inline const std::string kConnection = kSession + "Connection0/";

    // Commands of the initiator's subsystem.
    static constexpr unsigned kIscsi = 6;
    static constexpr unsigned kGetSession = 14;
    static constexpr unsigned kGetConfiguration = 16;
    static constexpr unsigned kSetConfiguration = 17;
    static constexpr unsigned kLogin = 23;
    static constexpr unsigned kLogout = 24;
    static constexpr unsigned kAddPersistent = 27;
    static constexpr unsigned kDeletePersistent = 28;
    static constexpr unsigned kReportTarget = 32;
    static constexpr unsigned kSetBootTarget = 53;
    static constexpr unsigned kPassThrough = 59;

    // The result of find is dereferenced unchecked, so storage must hold a target named kDisk0.
    static sim::ScsiTarget& disk0() { return *storage().find(kDisk0); }

    // Adds the session straight to the simulated initiator, with no login request. The reference
    // lets a test change the session's state later.
    static sim::Session& open_session(const std::string& target = kDisk0, const sim::Portal& portal = {}) {
        sim::Session& session = initiator().add_session(target, portal);
        session.status = sim::Session::kOpen;
        return session;
    }

    /// Starts with one open session to disk0.
    sim::Session& start_logged_in(std::string_view host_name = "zephrin") {
        boot(host_name);
        sim::Session& session = open_session();
        start();
        return session;
    }

    /// Starts with disk0 known at these portals, and no session.
    void start_with_target(std::vector<sim::Portal> portals = {{}}, std::string_view host_name = "zephrin") {
        boot(host_name);
        // By default the list holds one default-built portal. The target is discovered but has no
        // session, so a test can log in to it itself.
        initiator().discovered.push_back({kDisk0, std::move(portals)});
        start();
    }

    Outcome log_in(const TreeClient::Parameters& parameters = {}) const {
        return tree.run(kTarget + "Login", parameters);
    }
    Outcome log_out(const TreeClient::Parameters& parameters = {}) const {
        return tree.run(kTarget + "Logout", parameters);
    }
    // Names the target without the trailing separator that kTarget carries for building longer
    // paths.
    Outcome refresh_target() const { return tree.refresh(kLhba + "Target0"); }
    std::vector<int> sessions() const { return tree.instances(kTarget + "Session"); }
    std::vector<int> luns() const { return tree.instances(kTarget + "LUN"); }
    node* node_at(const std::string& path) const { return get_node(tree.tag(path)); }
    /// The group no longer names an object of the firmware's, as one of open-iscsi's would not.
    void drop_handle(const std::string& group) const { static_cast<Node*>(node_at(group))->handle() = {}; }
    // Counts from the recorded history, so clear_history starts the count again.
    std::size_t sent(unsigned opcode) const { return requests(kIscsi, opcode).size(); }
};

}  // namespace voka::test
