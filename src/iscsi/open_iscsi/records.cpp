// open-iscsi's node and discovery records, and the targets and iSNS servers that they stand for.
#include "frame/handler.hpp"
#include "host/distribution.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/open_iscsi/iscsiadm.hpp"
#include "iscsi/open_iscsi/listings.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

using Section = DiscoveryListing::Section;

constexpr char kSendTargets[] = "st";
constexpr char kIsns[] = "isns";
constexpr int kDistributionsWithIsnsDiscovery[] = {13, 17, 20};

/// Runs `operation` on the function's discovery record of a portal, and gives the exit status.
int on_discovery_record(const char* routine, Node& node, const char* type, const Portal& portal,
                        const Arguments& operation) {
    Arguments arguments{"-m", "discoverydb", "-t", type, "-p", portal.text()};
    arguments.insert(arguments.end(), {"-I", VOKA_get_iscsi_iface(node, portal.ip_type())});
    arguments.insert(arguments.end(), operation.begin(), operation.end());
    return run_iscsiadm(routine, arguments);
}

/// The records of the whole host: iscsiadm asks for an iface, but does not filter by it.
std::optional<std::string> read_discovery_listing(const char* routine, Node& node) {
    ToolResult listing =
        query_iscsiadm(routine, {"-m", "discovery", "-I", VOKA_get_iscsi_iface(node, kIpTypeV4), "-P3"});
    if (!is_done_or_empty(listing.exit_status)) return std::nullopt;
    return std::move(listing.output);
}

/// A reading of the discovery listing: the sections it takes its targets from and the type it gives them.
struct Passing {
    Section skipped;  ///< the section whose opening line it passes over
    Section end;      ///< the section whose opening line it reads last
    TargetType type;
};

// Send targets finds targets; whatever follows, iSNS among it, names them.
constexpr Passing kPasses[] = {{Section::send_targets, Section::isns, TargetType::discovered},
                               {Section::manual, Section::firmware, TargetType::configured}};

/// Reads the listing's lines for one passing, from where the one before stopped, logging each.
class Pass {
public:
    Pass(const char* routine, const Passing& passing, const std::vector<std::string_view>& lines, std::size_t& next)
        : routine_(routine), passing_(passing), lines_(lines), next_(next) {
        log_debug("%s:flag = %d f_delimiter = %s l_delimiter = %s\n", routine, type_code(passing.type),
                  marker_of(passing.skipped).c_str(), marker_of(passing.end).c_str());
    }

    /// The number of the next line read, or nothing at the end of the pass.
    std::optional<std::size_t> read() {
        if (ended_) return std::nullopt;
        while (next_ < lines_.size()) {
            const std::size_t number = next_++;
            const std::string_view line = lines_[number];
            const auto opened = section_opened_by(line);
            if (line.empty() || opened == passing_.skipped) continue;
            log_debug("%s:buffer = %s\n", routine_, printable_line(line).c_str());
            ended_ = opened == passing_.end;
            return number;
        }
        return std::nullopt;
    }

private:
    static int type_code(TargetType type) { return type == TargetType::discovered ? 1 : 0; }

    const char* routine_;
    const Passing& passing_;
    const std::vector<std::string_view>& lines_;
    std::size_t& next_;
    bool ended_ = false;
};

Status bring_in(const char* routine, Node& lhba, const DiscoveryListing::Record& listed, TargetType type) {
    Node* target = find_target(lhba, listed.target_name);
    if (target == nullptr) {
        log_debug("%s:Adding Target with target_name = %s\n", routine, listed.target_name.c_str());
        target = setup_target(lhba, listed.target_name, type);
    }
    if (target == nullptr) {
        log_error("%s:failed to add target\n", routine);
        return kFailed;
    }

    log_debug("%s:Adding TargetPortal with target_ip = %s, port = %s and tag = %s\n", routine,
              printable(listed.portal.address).c_str(), listed.portal.port.c_str(), listed.portal.tag.c_str());
    const Portal portal = listed.portal.portal();
    if (ensure_portal(*target, portal, listed.portal.tag) == nullptr) {
        log_error("%s:failed to add target portal\n", routine);
        return kFailed;
    }
    // The file tells whether the portal has its line already, and the log says so.
    return VOKA_add_target_into_file(*target, portal);
}

}  // namespace

bool is_safe_target_name(std::string_view name) {
    // open-iscsi makes a folder of each name.
    const bool names_a_folder = name == "." || name == "..";
    return !name.empty() && !names_a_folder && name.find_first_of(",/ ") == name.npos && !has_control_character(name);
}

Status VOKA_add_open_iscsi_target(Node& lhba, std::string_view target_name, const Portal& portal,
                                  std::string_view tag) {
    if (!is_safe_target_name(target_name)) return fail(VOKA_STATUS_INVALID_ISCSI_NAME);
    const std::string iface = VOKA_get_iscsi_iface(lhba, portal.ip_type());
    const std::string tagged_portal = portal.text() + "," + std::string(tag);
    return status_of_exit(run_iscsiadm(
        __func__, {"-m", "node", "-T", std::string(target_name), "-p", tagged_portal, "-I", iface, "-o", "new"}));
}

Holding has_open_iscsi_record(Node& lhba, std::string_view target_name, const Portal& portal) {
    const std::string iface = VOKA_get_iscsi_iface(lhba, portal.ip_type());
    const ToolResult shown =
        query_iscsiadm(__func__, {"-m", "node", "-T", std::string(target_name), "-p", portal.text(), "-I", iface});
    if (shown.exit_status == 0) return Holding::yes;
    return shown.exit_status == kNoRecordFound ? Holding::no : Holding::cannot_tell;
}

Status VOKA_delete_open_iscsi_target(Node& target) {
    for (const std::string& iface : ifaces_of_target(target)) {
        const int status =
            run_iscsiadm(__func__, {"-m", "node", "-T", name_of_target(target), "-I", iface, "-o", "delete"});
        if (!is_done_or_empty(status)) return kFailed;
    }
    return kSuccess;
}

std::optional<std::vector<KeptNodeRecord>> keep_open_iscsi_target(Node& target) {
    std::vector<KeptNodeRecord> kept;
    for (const std::string& iface : ifaces_of_target(target)) {
        const ToolResult shown =
            query_iscsiadm("VOKA_delete_open_iscsi_target", {"-m", "node", "-T", name_of_target(target), "-I", iface});
        if (shown.exit_status == kNoRecordFound) continue;
        if (shown.exit_status != 0) return std::nullopt;
        for (const ListedNodeRecord& listed : parse_node_records(shown.output)) {
            KeptNodeRecord record{
                .iface = iface,
                .portal = Portal(listed.value("node.conn[0].address"), listed.value("node.conn[0].port")),
                .tag = std::string(listed.value("node.tpgt"))};
            for (const auto& [key, value] : listed.settings) {
                const bool names_it = key == "node.name" || key == "node.tpgt" || key.starts_with("node.discovery") ||
                                      key == "node.conn[0].address" || key == "node.conn[0].port";
                if (key.starts_with("node.") && !names_it)
                    record.settings.emplace_back(key, value == "<empty>" ? " " : value);
            }
            kept.push_back(std::move(record));
        }
    }
    return kept;
}

Status put_back_open_iscsi_target(Node& target, const std::vector<KeptNodeRecord>& records) {
    constexpr char kRoutine[] = "VOKA_add_open_iscsi_target";
    const std::string name = name_of_target(target);
    const LoginOptions chap = cached_login_options(subgroup(target, "TargetLoginOptions"));
    Status result = kSuccess;
    for (const KeptNodeRecord& record : records) {
        const std::string portal = record.portal.text();
        const Arguments selected = {"-m", "node", "-T", name, "-p", portal, "-I", record.iface};
        if (run_iscsiadm(kRoutine, {"-m", "node", "-T", name, "-p", portal + "," + record.tag, "-I", record.iface, "-o",
                                    "new"}) != 0) {
            result = kFailed;
            continue;
        }
        for (const auto& [key, shown] : record.settings) {
            const bool secret = key.ends_with("auth.password") || key.ends_with("auth.password_in");
            const bool masked = secret && shown != " ";
            const std::string value = !masked                ? shown
                                      : key.ends_with("_in") ? chap.initiator_secret
                                                             : chap.target_secret;
            Arguments arguments = selected;
            arguments.insert(arguments.end(), {"-o", "update", "-n", key, "-v", value});
            const bool credential = key.find(".auth.") != key.npos && !key.ends_with("authmethod");
            if ((credential ? run_iscsiadm_unlogged(arguments) : run_iscsiadm(kRoutine, arguments)) != 0) {
                result = kFailed;
            }
        }
    }
    return result;
}

Status VOKA_delete_open_iscsi_tpg(Node& target, const Portal& portal) {
    const std::string iface = VOKA_get_iscsi_iface(target, portal.ip_type());
    const int status = run_iscsiadm(
        __func__, {"-m", "node", "-T", name_of_target(target), "-I", iface, "-p", portal.text(), "-o", "delete"});
    return is_done_or_empty(status) ? kSuccess : kFailed;
}

Status VOKA_op_add_sendtaregtportal(Node& lhba, const Portal& portal) {
    return status_of_exit(on_discovery_record(__func__, lhba, kSendTargets, portal, {"-o", "new"}));
}

Status VOKA_discover_op_targets(Node& send_target_portal) {
    Node& lhba = send_target_portal.parent().parent();
    const int status =
        on_discovery_record(__func__, lhba, kSendTargets, Portal::of(send_target_portal), {"--discover", "-o", "new"});
    return status == 0 ? VOKA_list_op_iscsi_targets(lhba, TargetListing::send_targets) : kFailed;
}

Status delete_op_iscsi_STP(Node& send_target_portal) {
    const Portal portal = Portal::of(send_target_portal);
    const int status = on_discovery_record(__func__, send_target_portal, kSendTargets, portal, {"--op=delete"});
    return is_done_or_empty(status) ? kSuccess : kFailed;
}

Status put_back_op_iscsi_STP(Node& send_target_portal) {
    Node& lhba = send_target_portal.parent().parent();
    if (VOKA_op_add_sendtaregtportal(lhba, Portal::of(send_target_portal)) != kSuccess) return kFailed;
    // A new record has no method at all, which is what a portal without CHAP had.
    const LoginOptions chap = cached_login_options(subgroup(send_target_portal, "SendTargetPortalLoginOptions"));
    return chap.uses_chap() ? put_back_op_chap(send_target_portal, chap) : kSuccess;
}

Status VOKA_op_add_isns(Node& lhba, const Portal& server) {
    return status_of_exit(on_discovery_record(__func__, lhba, kIsns, server, {"-o", "new"}));
}

Status VOKA_discover_isns_targets(Node& isns_server, Node& lhba) {
    if (std::ranges::count(kDistributionsWithIsnsDiscovery, find_os_distribution()) == 0) {
        return VOKA_STATUS_ISNS_DISCOVERY_NOT_SUPPORTED;
    }
    const int status =
        on_discovery_record(__func__, lhba, kIsns, Portal::of(isns_server), {"--discover", "-o", "update"});
    return status == 0 ? VOKA_list_op_iscsi_targets(lhba, TargetListing::all) : kFailed;
}

Status delete_op_iscsi_isns(Node& isns_server) {
    const Portal server = Portal::of(isns_server);
    if (on_discovery_record(__func__, isns_server, kIsns, server, {"--op=delete"}) == 0) return kSuccess;

    // iscsiadm also fails when the record was gone already.
    const auto listing = read_discovery_listing(__func__, isns_server);
    return listing && std::ranges::count(parse_discovery_listing(*listing).isns_servers, server) == 0 ? kSuccess
                                                                                                      : kFailed;
}

Status VOKA_get_all_op_isns(Node& iscsi_phba) {
    const auto output = read_discovery_listing(__func__, iscsi_phba);
    if (!output) return kFailed;
    log_debug("%s:flag = %d f_delimiter = %s l_delimiter = %s\n", __func__, 0, marker_of(Section::isns).c_str(),
              marker_of(Section::manual).c_str());
    bool in_section = false;
    for (const std::string_view line : lines(*output)) {
        const auto opened = section_opened_by(line);
        if (opened == Section::isns) {
            in_section = true;
        } else if (opened == Section::manual) {
            break;
        } else if (in_section && !line.empty()) {
            log_debug("%s:buffer = %s\n", __func__, printable_line(line).c_str());
        }
    }

    const DiscoveryListing listing = parse_discovery_listing(*output);
    Node& isns = subgroup(iscsi_phba, "iSNS");
    if (listing.isns_servers.empty()) return purge_nodes_within(isns, "iSNSServer") == kSuccess ? kSuccess : kFailed;

    for (const Portal& listed : listing.isns_servers) {
        const auto has_address = [&](Node& server) { return Portal::of(server).address() == listed.address(); };
        if (std::ranges::any_of(instances(isns, "iSNSServer"), has_address)) continue;
        Node* server = initialize_iSNSServer(isns);
        if (server == nullptr || internal_set_property(*server, "IPAddress", listed.address()) != kSuccess ||
            internal_set_property(*server, "PortNumber", listed.port_text()) != kSuccess) {
            return kFailed;
        }
    }
    return kSuccess;
}

Status VOKA_list_op_iscsi_targets(Node& lhba, TargetListing wanted) {
    const std::string ipv4_iface = VOKA_get_iscsi_iface(lhba, kIpTypeV4);
    const std::string ipv6_iface = VOKA_get_iscsi_iface(lhba, kIpTypeV6);
    const auto output = read_discovery_listing(__func__, lhba);
    if (!output) return kFailed;
    log_debug("%s:target_type = %d\n", __func__, wanted == TargetListing::all ? 2 : 0);

    const DiscoveryListing listing = parse_discovery_listing(*output);
    const auto all = lines(*output);
    auto record = listing.records.begin();
    std::size_t next = 0;
    const std::size_t pass_count = wanted == TargetListing::all ? 2 : 1;
    for (const Passing& passing : std::span(kPasses).first(pass_count)) {
        Pass pass(__func__, passing, all, next);
        while (const auto number = pass.read()) {
            while (record != listing.records.end() && record->line < *number) ++record;
            if (record == listing.records.end() || record->line != *number) continue;

            const DiscoveryListing::Record& listed = *record;
            log_debug("%s:Iface Name = %s and iface = %s\n", __func__, printable(listed.iface).c_str(),
                      ipv4_iface.c_str());
            if (!is_one_of(listed.iface, {ipv4_iface, ipv6_iface})) continue;
            log_info("%s:iface matched\n", __func__);
            if (!is_safe_target_name(listed.target_name) || listed.target_name.size() > kMaxValueLength) {
                log_error("%s: Skipping the target %s\n", __func__, printable(listed.target_name).c_str());
            } else if (bring_in(__func__, lhba, listed, passing.type) != kSuccess) {
                return kFailed;
            }
        }
    }
    return kSuccess;
}

}  // namespace voka
