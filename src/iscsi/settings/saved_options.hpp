// Where the login options of the initiator, of a target and of a send-target portal live: in their saved lines.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/saved_file.hpp"
#include "iscsi/login_options.hpp"

namespace voka {

/// The file that keeps the group's lines must exist: without it, the group's options cannot change. 1, with the last
/// status 1, when it does not.
[[nodiscard]] Status require_saved_file(Node& group);

/// What a change of login options replaced: the saved file's bytes and the cached values.
struct LoginOptionsBefore {
    SavedFile::Before file;
    LoginOptions cached;
};

/// The saved line of a persistent login that a change of its target's options makes anew.
struct RemadeLogin {
    std::vector<std::string> key;
    std::optional<std::vector<std::string>> line;  ///< written, with the new options, where the file has none
};

/// Applies `change` to the saved lines of a login-option group, in one rewrite, and then to its cached values.
/// Returns 1, with nothing changed, when the file is missing or cannot be written. `before`, when given, receives what
/// the change replaced, for put_back_login_options() when a later step of the same action is refused. The lines of the
/// persistent logins `logins` take all of the group's new options in the same rewrite, as its first line then holds
/// them, and so do the cached values; each of them goes after every other line of the file, in the order of `logins`,
/// as a login made anew is saved.
[[nodiscard]] Status change_login_options(Node& group, const std::function<void(LoginOptions&)>& change,
                                          LoginOptionsBefore* before = nullptr,
                                          const std::vector<RemadeLogin>& logins = {});

/// Writes back the file as it was, byte for byte, and the cached values; logs when the file cannot be written.
void put_back_login_options(Node& group, const LoginOptionsBefore& before);

/// Applies `change` as change_login_options() does; then `then` (what else holds the options), whose refusal puts
/// the file back whole and is returned. A Target's closed sessions then get their persistent logins made anew with
/// the new options, which their lines took in the same rewrite.
[[nodiscard]] Status store_login_options(Node& group, const std::function<void(LoginOptions&)>& change,
                                         const std::function<Status()>& then = {});

}  // namespace voka
