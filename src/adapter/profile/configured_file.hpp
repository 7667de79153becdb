// The configured profile while clients edit it: one line of the shared file for each function.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/saved_file.hpp"
#include "tree/node.hpp"

namespace voka {

enum ProfileField {
    CPROF_FIELD_SERIAL,
    CPROF_FIELD_BUS,
    CPROF_FIELD_PROFILE_ID,  ///< ProfileId of the ConfiguredProfile group
    CPROF_FIELD_MCTYPE,      ///< MCType of a Port group
    CPROF_FIELD_FUNCTION,
    CPROF_FIELD_PROTOCOL,  ///< Protocol of a Function group
    CPROF_FIELD_SRIOV,     ///< SRIOVState of a Function group
};

using ProfileLine = std::array<std::string, CPROF_FIELD_SRIOV + 1>;
using ProfileLines = std::vector<ProfileLine>;

/// The lines of the adapter that `node` stands below; none when they cannot be read.
ProfileLines read_profile_lines(Node& node);

/// Makes the lines of `ports`, port by port, the adapter's only ones, at the end of the file. Their serial and bus
/// numbers are filled in here. Returns 319, with the last status as it was, when the file cannot take them.
Status replace_profile_lines(Node& adapter, std::vector<ProfileLines> ports);

using LineChange = std::function<void(ProfileLine&)>;

/// Applies `change` to each of the adapter's lines, in place and in one rewrite; `before` then holds the file as it
/// was, for SavedFile::put_back(). The file is not touched when no line would change, as on a chip that keeps none.
/// 1, with the last status 319, when the file cannot take the change.
Status change_profile_lines(Node& adapter, const LineChange& change, SavedFile::Before& before);

/// 1, with the last status 319, when the file could not take a rewrite now: a change of the saved profile that the
/// configured one must follow is not sent then.
Status require_writable_profile_file();

/// Updates the property of `group` that shows `field` from the adapter's line in the file, and returns its value.
/// Without a line it keeps the old one. The log shows each line compared.
const std::string& VOKA_get_config_prof_prop(Node& group, ProfileField field);

/// Writes `field` in every line of `group`, and then its property; without such a line, the property alone. Returns 1,
/// with nothing changed, when the file cannot be written (the last status 319), and with the last status 17 for a text
/// that would break the line.
Status VOKA_set_config_prof_prop(Node& group, ProfileField field, std::string_view text);

}  // namespace voka
