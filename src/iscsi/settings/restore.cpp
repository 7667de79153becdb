// The last step of a start: every iSCSI function gets its initiator, with the settings that were saved for it.
#include <sys/stat.h>

#include <map>

#include "firmware/wire/initiator.hpp"
#include "frame/handler.hpp"
#include "iscsi/function_setup.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/settings/saved_table.hpp"
#include "iscsi/startup.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

/// When another tool has configured the adapter since the last start, its saved initiator options no longer apply.
void claim_configuration(const Function& first) {
    const Function function = first.about_port(0);
    CONFIG_SIGNATURE_PARAMS signature{};
    // Without the mark, the next start asks again: an unread source may be another tool's, which the mark would hide.
    if (ioctl_get_config_sign(function, signature) != kSuccess) return;
    const bool is_foreign = signature.config_change_source != kConfigChangedByLibrary;
    if (is_foreign && kInitiatorTable.remove({function.adapter->display_name()}) != kSuccess) return;

    ioctl_set_config_sign.send(function, CONFIG_SIGNATURE_PARAMS{.config_change_source = kConfigChangedByLibrary});
}

void VOKA_set_ini_loginopts_prop(Node& lhba) {
    Node& group = subgroup(lhba, "InitiatorLoginOptions");
    const Fields key = saved_key(lhba);
    if (const auto found = kInitiatorTable.find(key); found && !found->empty()) {
        cache_login_options(group, kInitiatorTable.options_in(found->front()));
        chmod(kInitiatorTable.file.path, kInitiatorTable.file.mode);
    } else if (kInitiatorTable.add(key, kInitiatorTable.line_of(key, {})) == kSuccess) {
        cache_login_options(group, {});
    }
}

bool is_usable(const Fields& line) {
    const std::string& port = line[target_column::port];
    return !line[target_column::name].empty() && !line[target_column::address].empty() && !port.empty() && port != "0";
}

void VOKA_set_target_loginopts_prop(Node& lhba) {
    std::map<std::string, LoginOptions> saved;
    const char* const routine = __func__;
    const auto complain = [routine](SavedFile::Trouble trouble) {
        if (trouble == SavedFile::Trouble::unlocked)
            log_error("%s: Failed to get a file lock for temp_tgt.txt\n", routine);
    };
    const auto clean = [&](Fields& line) {
        if (!is_usable(line)) return line.clear();
        saved[to_lower(line[target_column::name])] = kTargetTable.options_in(line);
    };
    static_cast<void>(kTargetTable.rewrite(saved_key(lhba), clean, complain));

    for (Node& target : instances(lhba, "Target")) {
        const auto found = saved.find(to_lower(name_of_target(target)));
        if (found != saved.end()) cache_login_options(subgroup(target, "TargetLoginOptions"), found->second);
    }
}

void VOKA_set_stp_loginopts_prop(Node& lhba) {
    Node& discovery = subgroup(lhba, "Discovery");
    for (const SavedSendTargetPortal& saved : saved_send_target_portals(lhba)) {
        if (restore_send_target_portal(discovery, saved) == nullptr) return;
    }
}

Status restore_function(Node& function) {
    Node* lhba = initialize_LogicalHBA(function);
    if (lhba == nullptr) return kFailed;

    VOKA_set_ini_loginopts_prop(*lhba);
    if (setup_iscsi(*lhba) != kSuccess) log_info("%s:updating lhba properties failed.\n", "VOKA_set_lhba_prop");
    VOKA_set_target_loginopts_prop(*lhba);
    VOKA_set_stp_loginopts_prop(*lhba);
    get_all_isns(subgroup(function, "iSNS"));
    return kSuccess;
}

}  // namespace

Status VOKA_set_lhba_prop() {
    for (Node& adapter : instances(*tree().root(), "Tarvex")) {
        const auto first = Function::of_adapter(adapter, DriverType::iscsi);
        if (!first) continue;

        claim_configuration(*first);
        for (Node& function : instances(adapter, "iSCSIPhysicalHBA")) {
            if (restore_function(function) != kSuccess) return kFailed;
        }
    }
    return kSuccess;
}

Status refresh_eto(Node& logical_hba) {
    for (Node& target : instances(logical_hba, "Target")) {
        if (get_first_instance(target, "Session") == nullptr && show_default_eto(target) != kSuccess) return kFailed;
    }
    return kSuccess;
}

}  // namespace voka
