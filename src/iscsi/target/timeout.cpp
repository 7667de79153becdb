#include "iscsi/target/timeout.hpp"

#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/session/sessions.hpp"
#include "iscsi/target/targets.hpp"

namespace voka {
namespace {

using Configuration = GET_SESSION_CONFIGURATION_PARAMS_OUT;

/// Who reads the configuration: each says in its own words that the size query failed.
enum class Reader { get_eto_prop, set_eto_prop };

Status read_configuration(const Function& function, u32 session_handle, Configuration& configuration, Reader reader) {
    const SESSION_HANDLE_PARAMS request{session_handle};
    std::size_t size = 0;
    if (const Status status = ioctl_get_sessionconfig_size(function, request, size); status != kSuccess) {
        if (reader == Reader::get_eto_prop) {
            log_error("%s: ioctl_get_sessionconfig_size failed.\n", "get_eto_prop");
        } else {
            log_error(" ioctl_get_sessionconfig_size failed\n");
        }
        record(VOKA_STATUS_INSUFFICIENT_BUFFER);
        return status;
    }
    // Never less than all of it: what is read here is written back.
    Buffer payload = buffer_with(request, std::max(size, sizeof configuration));
    if (const Status status = ioctl_get_session_conf(function, payload); status != kSuccess) {
        log_error(" ioctl_get_session_conf failed\n");
        record(VOKA_STATUS_GET_SESSION_CONFIG);
        return status;
    }
    configuration = ByteView(payload).read_padded<Configuration>();
    return kSuccess;
}

Status set_every_session(Node& property, const Value& value) {
    const auto seconds = integer_of(property, value, Base::detect);
    if (!seconds) return kFailed;
    Node& target = property.parent();
    for (Node& session : instances(target, "Session")) {
        // A session without the firmware's handle has no configuration to write, and handle 0 may name another's.
        const Status status = has_handle(session) ? set_eto_prop(target, session.handle().session_handle, *seconds)
                                                  : fail(VOKA_STATUS_NO_SESSION_HANDLE);
        if (status != kSuccess) {
            log_error(" set_eto_prop failed\n");
            return status;
        }
    }
    property.set_value(value);
    return kSuccess;
}

}  // namespace

Status get_eto_prop(Node& target) {
    Node* session = get_first_instance(target, "Session");
    if (session == nullptr || !has_handle(*session)) return kFailed;

    Configuration configuration{};
    const Status status = read_configuration(iscsi_function(target), session->handle().session_handle, configuration,
                                             Reader::get_eto_prop);
    return status != kSuccess ? status : set_prop_val(target, "ETO", configuration.extended_timeout);
}

std::optional<u32> session_eto(Node& session) {
    Configuration configuration{};
    if (read_configuration(iscsi_function(session), session.handle().session_handle, configuration,
                           Reader::get_eto_prop) != kSuccess) {
        return std::nullopt;
    }
    return configuration.extended_timeout;
}

Status set_eto_prop(Node& target, u32 session_handle, u32 seconds) {
    const Function function = iscsi_function(target);
    Configuration current{};
    if (const Status status = read_configuration(function, session_handle, current, Reader::set_eto_prop);
        status != kSuccess)
        return status;

    const SET_SESSION_CONFIGURATION_PARAMS_IN request{
        .session_handle = current.session_handle,
        .param_flags = kExtendedTimeoutGiven,
        .extended_timeout = seconds,
        .tmf_method = current.tmf_method,
        .target_name = current.target_name,
        .btl_mapping = current.btl_mapping,
    };
    if (const Status status = ioctl_set_session_conf.send(function, request); status != kSuccess) {
        log_error(" ioctl_set_session_conf1 failed\n");
        record(VOKA_STATUS_SET_SESSION_CONFIG);
        return status;
    }
    const Status status = get_eto_prop(target);
    if (status != kSuccess) log_error(" get_eto_prop1 failed\n");
    return status;
}

Status handle_Target_ETO(Node& property, Value& value, Operation operation) {
    Node& target = property.parent();
    Node* first = get_first_instance(target, "Session");
    if (OPEN_ISCSI_DRIVER_LOADED && (first == nullptr || !is_boot_session_in_state(*first, "Closed"))) {
        if (operation == Operation::set) return fail(VOKA_STATUS_CFG_ETO_NOT_SUPPORTED);
        return answer(property, value, kNotAvailable);
    }
    if (operation == Operation::set) return set_every_session(property, value);

    if (first == nullptr) return answer_cached(property, value);
    // Without the firmware's handle the first session has no configuration to read.
    if (!has_handle(*first)) return fail(VOKA_STATUS_NO_SESSION_HANDLE);
    const Status status = get_eto_prop(target);
    return status != kSuccess ? status : answer_cached(property, value);
}

}  // namespace voka
