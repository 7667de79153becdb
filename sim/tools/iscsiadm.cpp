// iscsiadm: the modes and operations that the library uses, with the exit statuses of open-iscsi 2.1.

#include <arpa/inet.h>

#include <algorithm>

#include "sim/firmware/initiator.hpp"
#include "sim/model/tool.hpp"
#include "sim/tools/open_iscsi.hpp"

namespace voka::sim {
namespace {

using NodeRecord = OpenIscsi::NodeRecord;
using DiscoveryRecord = OpenIscsi::DiscoveryRecord;

// The handlers report a failure through these statuses, mostly by run.fail together with a
// message, so that a caller can tell the causes apart without reading the text.
constexpr int kUnreachable = 4;
constexpr int kDatabaseError = 6;
constexpr int kInvalidArgument = 7;
constexpr int kSessionExists = 15;
constexpr int kLoginRefused = 19;
constexpr int kNotFound = 21;
constexpr int kAuthenticationFailed = 24;

/// A command line, taken apart.
struct Options {
    // Sorts the words after the program name into given. "--op=update" is stored as "-o" with
    // "update", and "-P3" as "-P" with "3"; other "--" words, -l and -u are flags with an empty
    // value. Whatever remains takes the next word as its value, and at() throws if there is none.
    explicit Options(const ToolRun& run) {
        for (std::size_t i = 1; i < run.words.size(); ++i) {
            const std::string& word = run.words[i];
            if (word.starts_with("--op="))
                given["-o"] = word.substr(5);
            else if (word.starts_with("-P"))
                given["-P"] = word.substr(2);
            else if (word.starts_with("--") || word == "-l" || word == "-u")
                given[word] = "";
            else
                given[word] = run.words.at(++i);
        }
    }

    bool has(const std::string& name) const { return given.contains(name); }
    // An option that is absent and one with an empty value both give "", so flags have to be
    // tested with has().
    std::string operator[](const std::string& name) const { return has(name) ? given.at(name) : ""; }

    /// The address of -p as it is spelled there.
    std::string address() const {
        const std::string text = (*this)["-p"];
        return text.starts_with('[') ? text.substr(1, text.find(']') - 1) : text.substr(0, text.rfind(':'));
    }

    Portal portal() const {
        Portal portal{address()};
        const std::string text = (*this)["-p"];
        std::sscanf(text.c_str() + text.rfind(':') + 1, "%u,%u", &portal.port, &portal.group_tag);
        in6_addr ipv6{};
        char short_form[INET6_ADDRSTRLEN];
        // Brings IPv6 addresses into one form, so that portals can be compared as text:
        // "2001:DB8:0:0:0:0:0:1" becomes "2001:db8::1". IPv4 addresses and names fail inet_pton
        // and stay as they are.
        if (inet_pton(AF_INET6, portal.address.c_str(), &ipv6) == 1)
            portal.address = inet_ntop(AF_INET6, &ipv6, short_form, sizeof short_form);
        return portal;
    }

    /// Whether a record fits those of -T, -p and -I that are given.
    bool select(const NodeRecord& node) const {
        // An option that is not given rules nothing out, so a command with none of the three
        // selects all records.
        return (!has("-T") || node.target_name == given.at("-T")) && (!has("-p") || node.portal == portal()) &&
               (!has("-I") || node.iface == given.at("-I"));
    }

    // Keyed by the option as written, except that --op= is filed under "-o".
    std::map<std::string, std::string> given;
};

// The state belongs to the host and not to the run, so a command finds the records and sessions
// that earlier ones left.
OpenIscsi& state_of(const ToolRun& run) {
    return run.host.state<OpenIscsi>();
}

// Changes only settings that already exist, so a record must be created with all the keys that may
// be set later. A value of a single space stands for an empty one.
void update(ToolRun& run, const Options& options, OpenIscsi::Settings& settings) {
    const auto setting = settings.find(options["-n"]);
    if (setting == settings.end()) return run.fail(kInvalidArgument, "iscsiadm: Cannot modify that parameter\n");
    setting->second = options["-v"] == " " ? "" : options["-v"];
}

// Serves both node and discovery logins, which differ in the prefix of their keys. With CHAP the
// first pair is what the initiator presents and the second, "_in", what it expects from the
// target; with any other method the policy is asked about two empty pairs.
bool admits(const LoginPolicy& policy, const OpenIscsi::Settings& settings, const std::string& prefix) {
    if (settings.at(prefix + "authmethod") != "CHAP") return policy.admits({}, {});
    return policy.admits({settings.at(prefix + "username"), settings.at(prefix + "password")},
                         {settings.at(prefix + "username_in"), settings.at(prefix + "password_in")});
}

// Target, portal and interface together identify a record; settings, spelling and origin do not
// count. The result points into state.nodes and is null if nothing fits.
NodeRecord* find_node(OpenIscsi& state, const NodeRecord& wanted) {
    for (NodeRecord& node : state.nodes)
        if (node.target_name == wanted.target_name && node.portal == wanted.portal && node.iface == wanted.iface)
            return &node;
    return nullptr;
}

void list_ifaces(ToolRun& run) {
    run.output = "default tcp,<empty>,<empty>,<empty>,<empty>\n";
    for (const Function* function : run.host.functions()) {
        for (const char* suffix : {"", ".ipv4.0", ".ipv6.0"}) {
            const std::string iface = OpenIscsi::interface_of(*function) + suffix;
            // A name is listed only if it leads back to this very function, which leaves out
            // suffixed names that the state does not resolve.
            if (state_of(run).function_of(iface) == function)
                run.output += iface + " de2diziv," + mac_text(function->mac) + ",<empty>,<empty>,<empty>\n";
        }
    }
}

// ---- Nodes ----

void add_node(ToolRun& run, const Options& options) {
    OpenIscsi& state = state_of(run);
    // Two forms of the address are kept: portal() has the normalised one for comparing, address()
    // the one the user typed for printing.
    const NodeRecord node{options["-T"], options.portal(), options["-I"], options.address()};
    if (state.function_of(node.iface) == nullptr) return run.fail(kNotFound, "iscsiadm: Could not read iface info\n");
    // A record that exists is replaced as a whole, so settings changed by an earlier update are
    // lost.
    if (NodeRecord* existing = find_node(state, node))
        *existing = node;
    else
        state.nodes.push_back(node);
}

// The checks follow the course of a login: an existing session, the connection, the credentials,
// then the digest. The first that fails decides the status, and the session is created only after
// the last.
void log_in(ToolRun& run, const NodeRecord& node) {
    if (state_of(run).has_session(node)) return run.fail(kSessionExists, "iscsiadm: session already present\n");
    const ScsiTarget* target = run.host.state<Storage>().find(node.target_name);
    if (target == nullptr || !target->listens_at(node.portal))
        return run.fail(kUnreachable, "iscsiadm: encountered connection failure\n");
    if (!admits(target->policy, node.settings, "node.session.auth."))
        return run.fail(kAuthenticationFailed, "iscsiadm: iSCSI login failed due to authorization failure\n");
    if (!target->policy.digests && node.settings.at("node.conn[0].iscsi.HeaderDigest") != "None")
        return run.fail(kLoginRefused, "iscsiadm: encountered non-retryable iSCSI login failure\n");
    state_of(run).log_in(node);
}

void work_on_sessions(ToolRun& run, const Options& options) {
    OpenIscsi& state = state_of(run);
    // Matches are gathered before anything is done, so that an empty choice fails before a session
    // is touched.
    std::vector<OpenIscsi::Session*> selected;
    for (OpenIscsi::Session& session : state.sessions)
        if (options.select(session.node)) selected.push_back(&session);
    if (selected.empty()) return run.fail(kNotFound, "iscsiadm: No matching sessions found\n");

    for (OpenIscsi::Session* session : selected) {
        if (options.has("--stats")) run.output += statistics_listing(*session);
        if (options.has("--rescan")) state.rescan(*session);
        // Logging out comes last, since the statistics and the rescan still need the session. The
        // three options can be combined.
        if (options.has("-u")) state.log_out(session->sid);
    }
}

void node_mode(ToolRun& run) {
    const Options options(run);
    // Creating comes before the search for records, which would fail with kNotFound on an empty
    // database. The options of the next line select among sessions instead of records.
    if (options["-o"] == "new") return add_node(run, options);
    if (options.has("-u") || options.has("--stats") || options.has("--rescan")) return work_on_sessions(run, options);

    OpenIscsi& state = state_of(run);
    const auto selected = [&](const NodeRecord& node) { return options.select(node); };
    if (std::ranges::none_of(state.nodes, selected)) return run.fail(kNotFound, "iscsiadm: No records found\n");
    for (NodeRecord& node : state.nodes) {
        if (!selected(node)) continue;
        // -l wins over any -o. Without either, or with an operation not named here, the record is
        // printed. A failed login does not end the loop, so the other selected records are still
        // tried.
        if (options.has("-l"))
            log_in(run, node);
        else if (options["-o"] == "update")
            update(run, options, node.settings);
        else if (options["-o"] != "delete")
            run.output += record_listing(node);
        else if (state.has_session(node))
            run.fail(kSessionExists, "iscsiadm: a session is using the record\n");
    }
    // Deleted only after the loop, because removing the current element would invalidate the
    // iterator of the range-for. Records with a session stay, and the loop has already reported
    // them.
    if (options["-o"] == "delete")
        state.nodes.remove_if([&](const NodeRecord& node) { return selected(node) && !state.has_session(node); });
}

// ---- Discovery ----

void discover(ToolRun& run, const Options& options, const DiscoveryRecord& record) {
    const Storage& storage = run.host.state<Storage>();
    // Only the type "st" depends on a portal that can be reached and on a login there; other types
    // list the portals of all targets.
    const bool asks_target = record.type == "st";
    if (asks_target && !storage.reaches(record.portal)) return run.fail(kUnreachable, "iscsiadm: cannot connect\n");
    if (asks_target && !admits(storage.discovery, record.settings, "discovery.sendtargets.auth."))
        return run.fail(kAuthenticationFailed, "iscsiadm: Login failed to authenticate with target\n");

    for (const ScsiTarget& target : storage.targets) {
        // A target that listens at the portal asked is reported with all its portals, not just
        // that one.
        if (asks_target && !target.listens_at(record.portal)) continue;
        for (const Portal& portal : target.portals) {
            // The node remembers the address of its discovery record, which groups it in listings
            // and lets it be deleted together with that record.
            const NodeRecord node{target.name, portal, options["-I"], "", &record};
            // A known node keeps its settings and its first origin, but is still printed as found.
            if (find_node(state_of(run), node) == nullptr) state_of(run).nodes.push_back(node);
            run.output += portal_text(node) + " " + target.name + "\n";
        }
    }
}

DiscoveryRecord new_discovery_record(const Options& options) {
    DiscoveryRecord record{options["-t"], options.portal()};
    // The keys have to exist, though empty, for update to accept them. An empty authmethod is not
    // "CHAP", so a fresh record discovers without credentials.
    for (const char* name : {"authmethod", "username", "password", "username_in", "password_in"})
        record.settings[std::string("discovery.sendtargets.auth.") + name] = "";
    return record;
}

void discoverydb_mode(ToolRun& run) {
    const Options options(run);
    OpenIscsi& state = state_of(run);
    auto record = std::ranges::find_if(state.discoveries, [&](const DiscoveryRecord& candidate) {
        return candidate.type == options["-t"] && candidate.portal == options.portal();
    });
    // Both "new" and --discover create a missing record; other operations need an existing one.
    if (record == state.discoveries.end()) {
        if (options["-o"] != "new" && !options.has("--discover"))
            return run.fail(kDatabaseError, "iscsiadm: Discovery record not found.\n");
        record = state.discoveries.insert(record, new_discovery_record(options));
    }

    if (options.has("--discover")) return discover(run, options, *record);
    if (options["-o"] == "update") return update(run, options, record->settings);
    if (options["-o"] != "delete") return;
    // The nodes go first, while the record still has an address to compare their origin with.
    state.nodes.remove_if([&](const NodeRecord& node) { return node.origin == &*record; });
    state.discoveries.erase(record);
}

void discovery_mode(ToolRun& run) {
    run.output = discovery_listing(state_of(run));
    // The listing is printed even then, with its empty sections; only the status tells that
    // nothing is known.
    if (state_of(run).discoveries.empty() && state_of(run).nodes.empty()) run.exit_status = kNotFound;
}

// ---- Sessions ----

void session_mode(ToolRun& run) {
    const Options options(run);
    std::vector<const OpenIscsi::Session*> selected;
    // The session number is compared as text, so "-r 03" does not find session 3.
    for (const OpenIscsi::Session& session : state_of(run).sessions)
        if (!options.has("-r") || options["-r"] == std::to_string(session.sid)) selected.push_back(&session);
    if (selected.empty()) return run.fail(kNotFound, "iscsiadm: No active sessions.\n");

    // A session picked by number without -P shows the record of its node; all other cases give the
    // session listing, at level 0 if -P is missing.
    if (options.has("-r") && !options.has("-P"))
        run.output = record_listing(selected.front()->node);
    else
        run.output = session_listing(selected, options.has("-P") ? std::stoul(options["-P"]) : 0);
}

/// Takes over the boot sessions of the adapters' firmware.
void log_in_to_boot_targets(ToolRun& run) {
    OpenIscsi& state = state_of(run);
    // Stays if no iSCSI function has a boot session; otherwise the last boot session seen sets the
    // status.
    run.exit_status = kNotFound;
    for (Function* function : run.host.functions()) {
        if (function->protocol != Protocol::iscsi) continue;
        for (const Session& boot : function->state<Initiator>().sessions) {
            if (!boot.is_boot()) continue;
            // The function is part of the comparison, so the same target booted through two
            // adapters gets a session for each.
            const auto is_taken_over = [&](const OpenIscsi::Session& session) {
                return session.function == function && session.node.target_name == boot.target_name &&
                       session.node.portal == boot.portal;
            };
            const bool exists = std::ranges::any_of(state.sessions, is_taken_over);
            if (!exists) state.log_in({boot.target_name, boot.portal, OpenIscsi::interface_of(*function)});
            run.exit_status = exists ? kSessionExists : 0;
        }
    }
}

// The node, discoverydb and session handlers take the rest of the line apart with Options;
// discovery_mode prints the same listing whatever follows.
const Tools kTools{
    {"iscsiadm -m iface", list_ifaces},
    {"iscsiadm -m node ...", node_mode},
    {"iscsiadm -m discoverydb ...", discoverydb_mode},
    {"iscsiadm -m discovery ...", discovery_mode},
    {"iscsiadm -m session ...", session_mode},
    {"iscsiadm -m fw -l", log_in_to_boot_targets},
};

}  // namespace
}  // namespace voka::sim
