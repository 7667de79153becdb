// Logins, logouts and CHAP through open-iscsi, which takes the settings of a login from its records.
#include "frame/handler.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/open_iscsi/iscsiadm.hpp"
#include "iscsi/open_iscsi/listings.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

/// The last parts of the keys, with their values, in the order of writing.
using ChapSettings = std::vector<std::pair<std::string, std::string>>;

/// iscsiadm ignores an empty value, and takes a blank for none.
constexpr char kBlank[] = " ";

/// One-way CHAP blanks what mutual CHAP left: with a name to expect, open-iscsi would still ask the target for one.
ChapSettings chap_settings(const LoginOptions& options) {
    const bool mutual = options.is_mutual_chap();
    return {{"authmethod", "CHAP"},
            {"username", options.target_chap_name},
            {"password", options.target_secret},
            {"username_in", mutual ? options.initiator_chap_name : kBlank},
            {"password_in", mutual ? options.initiator_secret : kBlank}};
}

const ChapSettings kNoChap = {{"authmethod", kNone},
                              {"username", kBlank},
                              {"password", kBlank},
                              {"username_in", kBlank},
                              {"password_in", kBlank}};

/// Only the method and the blanks of a deletion may show in the log; a name or a secret never does.
bool carries_credential(const std::string& key, const std::string& value) {
    return key != "authmethod" && value != kBlank;
}

/// `record` holds the arguments that select one. Gives the exit status of the first command that fails.
int write_settings(const char* routine, const Arguments& record, const std::string& key_prefix,
                   const ChapSettings& settings) {
    for (const auto& [key, value] : settings) {
        Arguments arguments = record;
        arguments.insert(arguments.end(), {"-o", "update", "-n", key_prefix + key, "-v", value});
        const int status =
            carries_credential(key, value) ? run_iscsiadm_unlogged(arguments) : run_iscsiadm(routine, arguments);
        if (status != 0) return status;
    }
    return 0;
}

int write_target_chap(const char* routine, Node& target, const std::string& iface, const ChapSettings& settings) {
    return write_settings(routine, {"-m", "node", "-I", iface, "-T", name_of_target(target)}, "node.session.auth.",
                          settings);
}

Status write_chap(const char* routine, Node& owner, const ChapSettings& settings) {
    if (owner.name() == "SendTargetPortal") {
        const Portal portal = Portal::of(owner);
        const std::string iface = VOKA_get_iscsi_iface(owner, portal.ip_type());
        return status_of_exit(write_settings(routine,
                                             {"-m", "discoverydb", "-I", iface, "-p", portal.text(), "-t", "st"},
                                             "discovery.sendtargets.auth.", settings));
    }

    if (owner.name() != "Target") return kSuccess;
    // The record that a login uses is the one of the iface of the target's first portal.
    Node* first_portal = get_first_instance(owner, "TargetPortal");
    if (first_portal == nullptr) return kFailed;
    const std::string iface = VOKA_get_iscsi_iface(owner, Portal::of(*first_portal).ip_type());
    return status_of_exit(write_target_chap(routine, owner, iface, settings));
}

constexpr char kManualStartup[] = "manual";
constexpr char kAutomaticStartup[] = "automatic";

/// The modes that iscsiadm lists of a target's records, each in its own block.
std::vector<StartupMode> parse_startup_modes(std::string_view listing) {
    std::vector<StartupMode> modes;
    for (const ListedNodeRecord& record : parse_node_records(listing)) {
        const std::string_view address = record.value("node.conn[0].address");
        const std::string_view mode = record.value("node.startup");
        if (record.ended && !address.empty() && !mode.empty())
            modes.push_back({Portal(address, record.value("node.conn[0].port")), std::string(mode)});
    }
    return modes;
}

/// The node record of one portal of a target. Each operation gives the exit status of iscsiadm.
class NodeRecord {
public:
    NodeRecord(const char* routine, Node& target, const Portal& portal)
        : routine_(routine),
          name_(name_of_target(target)),
          portal_(portal.text()),
          iface_(VOKA_get_iscsi_iface(target, portal.ip_type())) {}

    const std::string& iface() const { return iface_; }

    int set_digest(const std::string& kind, std::string_view digest) const {
        return run_iscsiadm(routine_, {"-m", "node", "-T", name_, "-p", portal_, "-I", iface_, "-o", "update", "-n",
                                       "node.conn[0].iscsi." + kind, "-v", iequals(digest, kNone) ? kNone : kCrc32c});
    }
    /// Says whether open-iscsi logs in to the target when it starts.
    int set_startup(const char* mode) const {
        return run_iscsiadm(
            routine_, {"-m", "node", "-T", name_, "-I", iface_, "-o", "update", "-n", "node.startup", "-v", mode});
    }
    /// The startup modes of all the target's records on the iface, which set_startup() changes together; nothing
    /// when iscsiadm does not list them.
    std::optional<std::vector<StartupMode>> startup_modes() const {
        const ToolResult shown = query_iscsiadm(routine_, {"-m", "node", "-T", name_, "-I", iface_});
        if (shown.exit_status != 0) return std::nullopt;
        return parse_startup_modes(shown.output);
    }
    /// Gives each record the mode that it had, where set_startup() has made it `now`; gives the exit status of the
    /// first command that fails.
    int put_back_startup(const std::vector<StartupMode>& modes, std::string_view now) const {
        int failure = 0;
        for (const auto& [portal, mode] : modes) {
            if (mode == now) continue;
            const int status = run_iscsiadm(routine_, {"-m", "node", "-T", name_, "-p", portal.text(), "-I", iface_,
                                                       "-o", "update", "-n", "node.startup", "-v", mode});
            if (failure == 0) failure = status;
        }
        return failure;
    }
    int log_in() const {
        return run_iscsiadm(routine_, {"-m", "node", "-I", iface_, "-T", name_, "-p", portal_, "-l"});
    }
    int log_out() const {
        return run_iscsiadm(routine_, {"-m", "node", "-I", iface_, "-T", name_, "-p", portal_, "-u"});
    }

private:
    const char* routine_;
    std::string name_;
    std::string portal_;
    std::string iface_;
};

}  // namespace

Status VOKA_op_configure_chap(Node& owner, const Params& chap) {
    return write_chap(__func__, owner,
                      chap_settings({.method = chap[0],
                                     .initiator_chap_name = chap[1],
                                     .initiator_secret = chap[2],
                                     .target_chap_name = chap[3],
                                     .target_secret = chap[4]}));
}

Status VOKA_op_delete_chap(Node& owner) {
    return write_chap(__func__, owner, kNoChap);
}

Status put_back_op_chap(Node& owner, const LoginOptions& chap) {
    return write_chap("VOKA_op_configure_chap", owner, chap.uses_chap() ? chap_settings(chap) : kNoChap);
}

bool VOKA_op_iscsi_check_session(Node& target, const Portal& portal) {
    return SessionSnapshot(__func__).find_on_first_portal(target, portal, SessionOrigin::library) != nullptr;
}

bool VOKA_op_iscsi_holds_session(Node& target, const Portal& portal) {
    return SessionSnapshot("VOKA_op_iscsi_check_session").find(target, portal, SessionOrigin::library) != nullptr;
}

Status VOKA_op_iscsi_login(Node& target, const Portal& portal) {
    if (VOKA_op_iscsi_check_session(target, portal)) return VOKA_STATUS_NOT_SUPPORTED;
    const auto options = read_login_options(subgroup(target, "TargetLoginOptions"));
    if (!options) return kFailed;

    const NodeRecord node(__func__, target, portal);
    if (options->uses_chap() &&
        write_target_chap("VOKA_op_configure_chap", target, node.iface(), chap_settings(*options)) != 0) {
        return kFailed;
    }
    if (node.set_digest("HeaderDigest", options->header_digest) != 0) return kFailed;
    // Not every open-iscsi has data digests.
    log_debug("%s:status = %d\n", __func__, node.set_digest("DataDigest", options->data_digest));
    if (node.set_startup(kAutomaticStartup) != 0) return kFailed;

    const int status = node.log_in();
    return status == kLoginAuthenticationFailed ? fail(VOKA_STATUS_AUTHENTICATION_FAILURE) : status_of_exit(status);
}

Status VOKA_op_iscsi_logout(Node& session) {
    const auto portal = destination_of(session);
    if (!portal) return kFailed;
    const NodeRecord node(__func__, session.parent(), *portal);
    const auto modes = node.startup_modes();
    if (node.set_startup(kManualStartup) != 0) return kFailed;
    if (node.log_out() == 0) return kSuccess;
    // The session runs on, and open-iscsi logs in to its target again when it starts, as before.
    if (!modes || node.put_back_startup(*modes, kManualStartup) != 0) {
        log_error("%s: node.startup of %s could not be put back\n", __func__,
                  printable(name_of_target(session.parent())).c_str());
    }
    return kFailed;
}

StartupModes VOKA_op_startup_modes(Node& target, const Portal& portal) {
    return NodeRecord(__func__, target, portal).startup_modes();
}

void VOKA_op_take_back_login(Node& target, const Portal& portal, const StartupModes& modes) {
    const NodeRecord node(__func__, target, portal);
    if (node.log_out() != 0) log_error("%s: the session could not be logged out\n", __func__);
    if (!modes || node.put_back_startup(*modes, kAutomaticStartup) != 0) {
        log_error("%s: node.startup of %s could not be put back\n", __func__,
                  printable(name_of_target(target)).c_str());
    }
}

}  // namespace voka
