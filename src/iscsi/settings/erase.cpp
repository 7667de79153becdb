// Returning an iSCSI function to its unconfigured state: in flash, in the saved files and in the tree.
#include "firmware/wire/flash.hpp"
#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/network/interface.hpp"
#include "iscsi/network/network.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/settings/saved_options.hpp"
#include "iscsi/settings/saved_table.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

Status check_logged_out(Node& lhba) {
    for (Node& target : instances(lhba, "Target")) {
        for (Node& session : instances(target, "Session")) {
            const KeptStatus kept;
            const auto status = read_property(session, "SessionStatus");
            if (!status && is_gone_from_firmware(session)) {
                kept.put_back();  // a portal delete kept it, closed
                continue;
            }
            if (!status) return kFailed;
            if (iequals(*status, "Open")) return fail(VOKA_STATUS_ERASE_CONFIG_FAILED);
        }
    }
    return kSuccess;
}

/// open-iscsi's records of the targets and send-target portals that an erase took out before flash was erased.
class ForgottenRecords {
public:
    ForgottenRecords() = default;
    ForgottenRecords(const ForgottenRecords&) = delete;
    ForgottenRecords& operator=(const ForgottenRecords&) = delete;

    /// Takes the records out, each target's as listed first: open-iscsi may refuse, and flash is erased only once it
    /// has taken them all. 1 when it refuses, with those taken out before made again.
    Status take_out(Node& lhba) {
        for (Node& target : instances(lhba, "Target")) {
            if (get_first_instance(target, "TargetPortal") == nullptr) continue;
            auto records = keep_open_iscsi_target(target);
            if (!records || VOKA_delete_open_iscsi_target(target) != kSuccess) return refused();
            targets_.push_back({&target, std::move(*records)});
        }
        for (Node& portal : instances(subgroup(lhba, "Discovery"), "SendTargetPortal")) {
            if (delete_op_iscsi_STP(portal) != kSuccess) return refused();
            portals_.push_back(&portal);
        }
        return kSuccess;
    }

    /// Makes them again as they were, when flash was not erased after all. The last status stays the refusal's.
    void put_back() const {
        const KeptStatus refusal;
        for (const auto& [target, records] : targets_) {
            if (put_back_open_iscsi_target(*target, records) != kSuccess) {
                log_error("%s: open-iscsi's records of %s could not be made again\n", "do_EraseConfiguration",
                          printable(name_of_target(*target)).c_str());
            }
        }
        for (Node* portal : portals_) {
            if (put_back_op_iscsi_STP(*portal) != kSuccess) {
                log_error("%s: open-iscsi's discovery record of %s could not be made again\n", "do_EraseConfiguration",
                          Portal::of(*portal).text().c_str());
            }
        }
        refusal.put_back();
    }

private:
    Status refused() const {
        // iscsiadm says nothing that a client could act on.
        record_unless_said(VOKA_STATUS_FAILED);
        put_back();
        return kFailed;
    }

    std::vector<std::pair<Node*, std::vector<KeptNodeRecord>>> targets_;
    std::vector<Node*> portals_;
};

constexpr const SavedTable* kSavedTables[] = {&kTargetTable, &kSendTargetPortalTable, &kInitiatorTable};

/// Asked before flash is erased, which the files must then follow. 1, with every file as it was, when one of them
/// cannot be written.
Status check_saved_lines() {
    for (const SavedTable* table : kSavedTables) {
        if (table->check_removal() != kSuccess) return kFailed;
    }
    return kSuccess;
}

/// Takes the initiator's targets and send-target portals out of their files and its login options back to the
/// defaults, once flash no longer holds them: a persistent login in the firmware keeps its line until then.
Status take_out_saved_lines(Node& lhba) {
    const Fields key = saved_key(lhba);
    for (const SavedTable* table : kSavedTables) {
        const Status status = table == &kInitiatorTable
                                  ? table->rewrite(key, [&](Fields& line) { table->put_options(line, {}); })
                                  : table->remove(key);
        if (status != kSuccess) return status;
    }
    return kSuccess;
}

Status forget_settings(Node& lhba) {
    // open-iscsi's records have gone already: each delete takes the target's logins out of the firmware.
    if (OPEN_ISCSI_DRIVER_LOADED) {
        for (Node& target : instances(lhba, "Target")) run_action(lhba, "DeleteTarget", {decimal(target.instance())});
    }

    Node& discovery = subgroup(lhba, "Discovery");
    for (Node& portal : instances(discovery, "SendTargetPortal")) {
        const Status status = run_action(discovery, "DeleteSendTargetPortal", {decimal(portal.instance())});
        if (status != kSuccess) return status;
    }
    purge_nodes_within(lhba, "Target");
    if (kTargetTable.remove(saved_key(lhba)) != kSuccess) return kFailed;
    return change_login_options(subgroup(lhba, "InitiatorLoginOptions"), [](LoginOptions& options) { options = {}; });
}

}  // namespace

Status do_EraseConfiguration(Call& call) {
    if (vm_flag) return fail(VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM);
    VOKA_delete_available_routes(call.context);

    Node* lhba = get_first_instance(call.context, "LogicalHBA");
    if (lhba == nullptr) {
        log_error("%s: could not get the node\n", __func__);
        return kFailed;
    }
    Node& tcpip = subgroup(call.context, "Network/TCPIPConfiguration");
    if (check_logged_out(*lhba) != kSuccess || !Interface::remembered(tcpip)) return kFailed;

    Node& isns = subgroup(call.context, "iSNS");
    if (internal_set_property(isns, "iSNSEnabled", "No") != kSuccess) return kFailed;
    purge_nodes_within(isns, "iSNSServer");

    // The saved lines go once flash no longer holds what they save; whether they can go is asked first.
    if (check_saved_lines() != kSuccess) return kFailed;
    // open-iscsi's records go before flash too: a record left behind would bring its target back at the next start.
    ForgottenRecords records;
    if (OPEN_ISCSI_DRIVER_LOADED && records.take_out(*lhba) != kSuccess) return kFailed;
    const Function function = iscsi_function(call.context);
    const FLASHROM_PARAMS erase{.op_code = kFlashOperationErase, .op_type = kIscsiConfigurationRegion};
    const Status erased = ioctl_erase_ROM.send(function, erase);
    if (erased != kSuccess && erased != VOKA_STATUS_REBOOT_REQUIRED) {
        // A client reads only the last status: the refusal must say that nothing was erased.
        explain_refusal(erased, VOKA_STATUS_FAILED);
        records.put_back();
        return erased;
    }
    // Flash no longer holds them: lines that cannot go now restore nothing, and the rest of the erase goes on so that
    // the tree and the gateway follow flash. The client learns of the refusal at the end.
    const Status taken_out = take_out_saved_lines(*lhba);
    const KeptStatus refusal;

    get_if_info_params(function, tcpip);
    run_action(tcpip, "DeleteDefaultGateway");
    if (const Status status = forget_settings(*lhba); status != kSuccess) return status;
    if (taken_out != kSuccess) {
        refusal.put_back();
        return taken_out;
    }
    return notice(erased == kSuccess ? VOKA_STATUS_ERASED_REBOOT : VOKA_STATUS_IMMEDIATE_REBOOT_REQUIRED);
}

}  // namespace voka
