// CHAP for the initiator, a target or a send-target portal. The context is an Authentication group.
#include <algorithm>
#include <functional>

#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/open_iscsi/open_iscsi.hpp"
#include "iscsi/session/boot.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/settings/saved_options.hpp"
#include "iscsi/settings/saved_table.hpp"

namespace voka {
namespace {

constexpr std::size_t kShortestSecret = 12;
constexpr std::size_t kLongestSecret = sizeof(ChapSecret);

/// `characters` of the text make one byte of the secret.
Status check_length(const char* parameter, std::string_view text, std::size_t characters) {
    const std::size_t shortest = kShortestSecret * characters;
    const std::size_t longest = kLongestSecret * characters;
    if (text.size() >= shortest && text.size() <= longest) return kSuccess;
    return fail(VOKA_STATUS_INVALID_LENGTH,
                format("%s: Number of characters should be from %zu to %zu.", parameter, shortest, longest));
}

Status check_secret(const Call& call, const char* parameter) {
    const auto digits = hex_digits_of(call[parameter]);
    if (!digits) return check_length(parameter, call[parameter], 1);

    if (check_length(parameter, *digits, 2) != kSuccess) return kFailed;
    if (digits->find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
        return fail(VOKA_STATUS_INVALID_VALUE, "Invalid value. The valid values are 0-9, a-f and A-F.");
    }
    if (digits->size() % 2 != 0) {
        return fail(VOKA_STATUS_INVALID_VALUE, "Invalid value. Odd number of characters are not allowed.");
    }
    return kSuccess;
}

/// One-way CHAP has no use for the initiator's values.
LoginOptions chap_of(const Call& call) {
    LoginOptions chap{.method = call["AuthenticationMethod"],
                      .target_chap_name = call["TargetCHAPName"],
                      .target_secret = call["TargetSecret"]};
    if (chap.is_mutual_chap()) {
        chap.initiator_chap_name = call["InitiatorCHAPName"];
        chap.initiator_secret = call["InitiatorSecret"];
    }
    return chap;
}

Status check_chap(const Call& call, const LoginOptions& chap) {
    const bool has_name = call.given("InitiatorCHAPName");
    const bool has_secret = call.given("InitiatorSecret");
    if (chap.is_mutual_chap() && !(has_name && has_secret)) return fail(VOKA_STATUS_MUTUAL_CHAP);
    if (check_secret(call, "TargetSecret") != kSuccess) return kFailed;
    if (!chap.is_mutual_chap() && (has_name || has_secret)) notice(VOKA_STATUS_ONE_WAY_CHAP);
    if (chap.is_mutual_chap() && check_secret(call, "InitiatorSecret") != kSuccess) return kFailed;
    if (call["InitiatorSecret"] == call["TargetSecret"]) return fail(VOKA_STATUS_SAME_CHAP_SECRET);

    const auto fits = [&](const LoginOptionField& field) { return fits_saved_line(chap.*field.member); };
    if (!chap.uses_chap() || !std::ranges::all_of(kLoginOptionFields, fits)) return fail(VOKA_STATUS_INVALID_VALUE);
    return kSuccess;
}

Node& owner_of(Node& authentication) {
    return authentication.parent().parent();
}

/// open-iscsi has records for targets and portals, but none for the initiator.
bool has_open_iscsi_record(const Node& owner) {
    return OPEN_ISCSI_DRIVER_LOADED && owner.name() != "LogicalHBA";
}

/// The firmware logs in to a boot target by itself, from its persistent login, and open-iscsi need not know the target
/// at all: its record, should it come to have one, takes the saved values at its next login.
bool is_firmware_boot_target(Node& owner) {
    return owner.name() == "Target" && std::ranges::any_of(instances(owner, "Session"), [](Node& session) {
               return has_handle(session) && is_boot_session(session);
           });
}

/// The saved lines take the values first, open-iscsi's record second: when that refuses them, the file gets back its
/// former content whole, so that a login finds the same values in both.
Status store_chap(Node& authentication, const LoginOptions& chap, const std::function<Status(Node&)>& record) {
    Node& owner = owner_of(authentication);
    const LoginOptions former = cached_login_options(authentication.parent());
    const auto in_record = [&] {
        if (!has_open_iscsi_record(owner) || record(owner) == kSuccess || is_firmware_boot_target(owner)) {
            return kSuccess;
        }
        // iscsiadm takes one value at a time: those it took before its refusal go back to the saved ones.
        put_back_op_chap(owner, former);
        // The record holds the authentication of the sessions that open-iscsi makes with the target or portal.
        return fail(VOKA_STATUS_SET_SESSION_CONFIG);
    };
    return store_login_options(
        authentication.parent(), [&](LoginOptions& saved) { saved.set_chap(chap); }, in_record);
}

}  // namespace

Status do_ConfigureCHAP(Call& call) {
    const LoginOptions chap = chap_of(call);
    if (check_chap(call, chap) != kSuccess || require_saved_file(call.context.parent()) != kSuccess) return kFailed;
    return store_chap(call.context, chap, [&](Node& owner) { return VOKA_op_configure_chap(owner, call.params); });
}

Status do_DeleteCHAP(Call& call) {
    if (require_saved_file(call.context.parent()) != kSuccess) return kFailed;
    return store_chap(call.context, LoginOptions{}, VOKA_op_delete_chap);
}

}  // namespace voka
