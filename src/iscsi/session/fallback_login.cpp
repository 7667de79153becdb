/*
 * Builds the full list of login options from the CHAP and digest settings before anything is sent,
 * then tries them in order; only a negotiation failure leads on to the next. A discovery login
 * merely sends each one. A normal login also keeps the firmware's persistent login in step: a
 * refusal goes through withdraw, and the next options are made persistent under a newly generated
 * qualifier before they are sent. Both paths copy the caller's request first, since the same
 * structure receives the answers.
 */
#include "iscsi/session/fallback_login.hpp"

#include "frame/handler.hpp"
#include "iscsi/login_options.hpp"
#include "iscsi/session/persistent.hpp"
#include "iscsi/settings/closed_sessions.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

using Attempts = std::vector<MGMT_LOGIN_OPTIONS>;

/// Whether to use CHAP, in the order to try.
std::vector<bool> chap_plan(std::string_view setting) {
    if (iequals(setting, "Preferred")) return {true, false};
    if (iequals(setting, "Discouraged")) return {false, true};
    if (iequals(setting, "Prohibited")) return {false};
    if (iequals(setting, "Required")) return {true};
    // Any other setting gives no attempts at all, so the login fails before a request is sent.
    return {};
}

// The chosen digest counts only under "Preferred", where no digest is the fallback; "Required"
// means CRC32C whatever was chosen.
std::vector<u8> digest_plan(std::string_view setting, std::string_view chosen) {
    if (iequals(setting, "Preferred")) return {digest_code(chosen), kDigestNone};
    return {iequals(setting, "Required") ? kDigestCrc32c : kDigestNone};
}

/// None when a setting cannot be read.
Attempts plan_attempts(Node& settings, std::string_view chap) {
    const auto data = read_property(settings, "DataParam");
    const auto header = read_property(settings, "HeaderParam");
    const auto options = read_login_options(settings);
    if (!data || !header || !options) return {};

    // CHAP varies slowest and the data digest fastest. With CHAP and HeaderParam "Preferred" and
    // DataParam "Required" there are 2 x 2 x 1 = 4 attempts, and the first two both use CHAP.
    Attempts attempts;
    for (const bool with_chap : chap_plan(chap)) {
        // Starts afresh for each CHAP choice, so that no CHAP details carry over into the attempts
        // without it.
        MGMT_LOGIN_OPTIONS attempt = get_default_login_options();
        if (with_chap) update_chap_details(attempt, *options);
        update_session_flags(attempt, *options);
        for (const u8 header_digest : digest_plan(*header, options->header_digest)) {
            for (const u8 data_digest : digest_plan(*data, options->data_digest)) {
                attempt.connection.header_digest = header_digest;
                attempt.connection.data_digest = data_digest;
                attempts.push_back(attempt);
            }
        }
    }
    return attempts;
}

Status log_in_for_discovery(const FallbackLogin& login, const Attempts& attempts, LOGIN_TARGET_PARAMS_IN& exchange) {
    // Kept between calls, so a later discovery goes on counting; after 65535 it wraps to 0.
    static u16 isid_qualifier = 0;

    LOGIN_TARGET_PARAMS_IN request = exchange;
    request.session_flags |= kSessionDiscovery | kSessionNotPersistent;
    Status status = kFailed;
    for (const MGMT_LOGIN_OPTIONS& options : attempts) {
        request.tgt_login_options = options;
        request.isid_qualifier = isid_qualifier++;
        status = ioctl_login_target(iscsi_function(login.settings), request, exchange);
        // Success leaves here too, as does any failure that other options would not cure.
        if (!is_negotiation_failure(status)) return status;
    }
    return fail(status);
}

/// The persistent login of a refused attempt goes; one that was there before stays unless CHAP may change.
void withdraw(const FallbackLogin& login, const SessionKey& key, std::string_view chap, Status refusal) {
    const bool is_absent = refusal == VOKA_STATUS_LOGIN_NOT_FOUND || refusal == VOKA_STATUS_DEST_HOST_UNREACHABLE;
    if (is_absent) log_debug("%s:Login failed for invalid Target..\n", "VOKA_esx_login");
    // With a session found, a negotiation failure under "Preferred" deletes its persistent login,
    // while under "Required", or when the target is absent, it stays.
    if (!login.session_found || (is_one_of(chap, {"Preferred", "Discouraged"}) && !is_absent)) {
        delete_persistent(login.settings.parent(), key.portal, key.qualifier, key.initiator_name);
    }
}

Status log_in_to_target(const FallbackLogin& login, const Attempts& attempts, std::string_view chap,
                        LOGIN_TARGET_PARAMS_IN& exchange) {
    Node& target = login.settings.parent();
    LOGIN_TARGET_PARAMS_IN request = exchange;
    SessionKey key{login.portal, request.isid_qualifier, login.initiator_name};
    // Holds the key by reference, so a call after the qualifier changes uses the new one.
    const auto persist = [&](const MGMT_LOGIN_OPTIONS& options, u32 eto) {
        return make_session_persistent(target, {.key = key, .boot = login.boot, .eto = eto, .options = options});
    };

    // Each attempt is made persistent once: a session that was found has its persistent login already.
    if (!login.session_found) {
        // A timeout of 0 leaves the request's default of no extended timeout; later attempts pass
        // the target's own.
        if (const Status status = persist(attempts.front(), 0); status != kSuccess) return status;
    }
    for (auto options = attempts.begin();;) {
        request.tgt_login_options = *options;
        request.isid_qualifier = key.qualifier;
        const Status refusal = ioctl_login_target(iscsi_function(target), request, exchange);
        if (refusal == kSuccess) return kSuccess;

        // Must come before the key gets its next qualifier, or the delete would name the wrong
        // login.
        withdraw(login, key, chap, refusal);
        if (!is_negotiation_failure(refusal)) return fail(VOKA_STATUS_LOGIN_FAILED);
        if (++options == attempts.end()) return record(refusal);

        // With the next attempt's options: the target would refuse these after a reboot as well.
        key.qualifier = generate_isid_qualifier(target, {.key = key, .boot = login.boot});
        if (const Status status = persist(*options, eto_of(target)); status != kSuccess) return status;
    }
}

}  // namespace

Status VOKA_esx_login(const FallbackLogin& login, LOGIN_TARGET_PARAMS_IN& exchange) {
    const std::string chap = read_property(login.settings, "Authentication/CHAPParam").value_or("");
    const Attempts attempts = plan_attempts(login.settings, chap);
    // log_in_to_target takes the first attempt unchecked, so the list must not be empty.
    if (attempts.empty()) return kFailed;

    switch (login.kind) {
    case TargetKind::discovery: return log_in_for_discovery(login, attempts, exchange);
    case TargetKind::normal: return log_in_to_target(login, attempts, chap, exchange);
    }
    return kFailed;
}

}  // namespace voka
