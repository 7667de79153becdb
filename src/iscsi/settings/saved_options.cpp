#include "iscsi/settings/saved_options.hpp"

#include <algorithm>

#include "frame/handler.hpp"
#include "iscsi/handlers.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/session/persistent.hpp"
#include "iscsi/settings/closed_sessions.hpp"
#include "iscsi/settings/saved_table.hpp"

namespace voka {
namespace {

/// The lines that hold the options of one group.
struct Home {
    const SavedTable& table;
    Fields key;

    bool is_target() const { return &table == &kTargetTable; }
    /// A persistent login keeps the options that it was made with.
    bool owns(const Fields& line) const { return !is_target() || line[target_column::qualifier].empty(); }
    /// A change that could not be saved is not made: without the file there is no line to take it.
    bool is_lost() const { return !table.exists(); }
    /// The routine whose words a failed read logs in.
    const char* getter() const {
        return &table == &kInitiatorTable ? "VOKA_get_initiator_loginoptions" : "VOKA_get_stploginoptions";
    }
};

Home home_of(Node& group) {
    Node& owner = group.parent();
    if (owner.name() == "Target") return {kTargetTable, target_key(owner)};
    if (owner.name() == "LogicalHBA") return {kInitiatorTable, saved_key(owner)};
    return {kSendTargetPortalTable, send_target_portal_key(owner, Portal::of(owner))};
}

/// Caches all nine values from the group's line. Without a line they stay as they are.
Status load_login_options(Node& group) {
    const Home home = home_of(group);
    auto found = home.table.find(home.key);
    if (!found && home.is_target()) return kSuccess;
    if (!found) {
        if (home.table.exists()) log_error("%s:Invalid buffer.\n", home.getter());
        return kFailed;
    }

    std::erase_if(*found, [&](const Fields& line) { return !home.owns(line); });
    if (found->empty()) return kSuccess;
    const Fields& line = &home.table == &kInitiatorTable ? found->back() : found->front();
    cache_login_options(group, home.table.options_in(line));
    return kSuccess;
}

Status get_option(Node& group, const Node& property, Value& value) {
    if (load_login_options(group) == kSuccess) return answer_cached(property, value);
    // A missing or unreadable saved file says nothing of itself; the client reads only the last status.
    record_unless_said(VOKA_STATUS_FAILED);
    return kFailed;
}

/// Sets one of the four options that stand directly in a login-option group.
std::function<void(LoginOptions&)> change_of(const Node& property, const Value& value) {
    const auto* field = std::ranges::find(kLoginOptionFields, property.name(), &LoginOptionField::path);
    return [field, &value](LoginOptions& options) { options.*field->member = value; };
}

/// For the four options that stand directly in a login-option group.
Status handle_option(Node& property, Value& value, Operation operation) {
    if (operation == Operation::get) return get_option(property.parent(), property, value);
    if (require_word(property, value) != kSuccess) return kFailed;
    return change_login_options(property.parent(), change_of(property, value));
}

Status get_chap_value(Node& property, Value& value) {
    return get_option(property.parent().parent(), property, value);
}

Status get_target_type(Node& target) {
    if (OPEN_ISCSI_DRIVER_LOADED) return set_prop_val(target, "TargetType", "Static");

    // No more than the type's field holds, whatever the saved line says.
    constexpr std::size_t kLongestType = 34;
    const auto found = kTargetTable.find(target_key(target));
    if (!found || found->empty()) return kSuccess;
    return set_prop_val(target, "TargetType",
                        std::string_view(found->front()[target_column::type]).substr(0, kLongestType));
}

}  // namespace

Status require_saved_file(Node& group) {
    const Home home = home_of(group);
    if (!home.is_lost()) return kSuccess;
    log_error("%s: %s does not exist\n", __func__, home.table.file.path);
    return fail(VOKA_STATUS_FAILED);
}

Status change_login_options(Node& group, const std::function<void(LoginOptions&)>& change, LoginOptionsBefore* before,
                            const std::vector<RemadeLogin>& logins) {
    const Home home = home_of(group);
    LoginOptions options = cached_login_options(group);
    if (before != nullptr) before->cached = options;
    change(options);
    const auto change_lines = [&](std::vector<Fields>& lines) {
        for (Fields& line : lines) {
            if (!home.owns(line)) continue;
            LoginOptions saved = home.table.options_in(line);
            change(saved);
            home.table.put_options(line, saved);
        }
        if (logins.empty()) return;
        // A persistent login takes the options of the group's first line, which another process may have changed
        // since this one last read them.
        const auto first = std::ranges::find_if(lines, [&](const Fields& line) { return home.owns(line); });
        if (first != lines.end()) options = home.table.options_in(*first);
        // Last, as the login that the firmware is given anew would be saved: at a start, the last of a target's
        // lines gives it its options.
        const std::size_t given = lines.size();
        for (const RemadeLogin& login : logins) {
            std::optional<Fields> made;
            for (std::size_t i = 0; i < given; ++i) {
                Fields& line = lines[i];
                if (line.empty() || home.owns(line) || !SavedTable::has_key(join(line, ","), login.key)) continue;
                if (!made) made = std::move(line);
                line.clear();
            }
            if (!made) made = login.line;
            if (!made) continue;
            home.table.put_options(*made, options);
            lines.push_back(std::move(*made));
        }
    };
    SavedFile::Before* file_before = before != nullptr ? &before->file : nullptr;
    if (require_saved_file(group) != kSuccess) return kFailed;
    if (home.table.rewrite_all(home.key, change_lines, {}, file_before) != kSuccess) return kFailed;

    cache_login_options(group, options);
    return kSuccess;
}

void put_back_login_options(Node& group, const LoginOptionsBefore& before) {
    const Home home = home_of(group);
    if (home.table.file.put_back(before.file) != kSuccess) {
        log_error("%s: Failed to restore %s\n", __func__, home.table.file.path);
    }
    cache_login_options(group, before.cached);
}

Status store_login_options(Node& group, const std::function<void(LoginOptions&)>& change,
                           const std::function<Status()>& then) {
    Node& owner = group.parent();
    const ClosedLogins closed = owner.name() == "Target" ? closed_logins(owner) : ClosedLogins{};
    const std::vector<PersistentLogin>& logins = closed.logins;
    std::vector<RemadeLogin> lines;
    for (const PersistentLogin& login : logins) {
        if (!has_saved_line(login)) continue;
        Fields key = login_key(owner, login.key.portal, login.key.qualifier);
        // A login whose line the file lost gets one, or the next start would show what the firmware does not use.
        const auto found = kTargetTable.find(key);
        const bool is_missing = found && found->empty();
        lines.push_back(
            {std::move(key), is_missing ? login_line(owner, login.key.portal, login.key.qualifier) : std::nullopt});
    }

    LoginOptionsBefore before;
    if (change_login_options(group, change, &before, lines) != kSuccess) return kFailed;
    if (then) {
        if (const Status status = then(); status != kSuccess) {
            put_back_login_options(group, before);
            return status;
        }
    }
    if (owner.name() == "Target") {
        VOKA_update_session_authentication(owner, logins, cached_login_options(group), before.file);
    }
    // The change stands, and the client must learn that a closed session's login in the firmware may not carry it.
    if (!closed.complete) record(VOKA_STATUS_ADD_PERSIST_FAILED);
    return kSuccess;
}

Status handle_target_loginopts(Node& property, Value& value, Operation operation) {
    if (operation == Operation::get) return handle_option(property, value, operation);
    if (require_word(property, value) != kSuccess) return kFailed;
    return store_login_options(property.parent(), change_of(property, value));
}

Status handle_initiator_loginoptions(Node& property, Value& value, Operation operation) {
    return handle_option(property, value, operation);
}

Status handle_stploginoptions(Node& property, Value& value, Operation operation) {
    return handle_option(property, value, operation);
}

Status handle_authentication_target_loginopts(Node& property, Value& value, Operation) {
    return get_chap_value(property, value);
}

Status handle_authentication_initiator_loginoptions(Node& property, Value& value, Operation) {
    return get_chap_value(property, value);
}

Status handle_authentication_stploginoptions(Node& property, Value& value, Operation operation) {
    if (operation == Operation::set) return handle_internal_property(property, value, operation);
    return get_chap_value(property, value);
}

Status handle_target_type(Node& property, Value& value, Operation operation) {
    if (operation == Operation::set) return kSuccess;
    return get_target_type(property.parent()) == kSuccess ? answer_cached(property, value) : kFailed;
}

}  // namespace voka
