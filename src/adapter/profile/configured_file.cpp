#include "adapter/profile/configured_file.hpp"

#include <algorithm>

#include "frame/handler.hpp"
#include "frame/saved_files.hpp"

namespace voka {
namespace {

constexpr std::size_t kMaxFieldLength = 34;

// The names under which the log tells of the steps of a rebuild of the adapter's lines.
constexpr char kRemoval[] = "VOKA_delete_cfg_prof_from_file";
constexpr char kRebuild[] = "VOKA_get_port_profile";
constexpr char kPortLines[] = "VOKA_enum_cfg_profile_port_function";

constexpr Named kProperties[] = {
    {CPROF_FIELD_PROFILE_ID, "ProfileId"},
    {CPROF_FIELD_MCTYPE, "MCType"},
    {CPROF_FIELD_PROTOCOL, "Protocol"},
    {CPROF_FIELD_SRIOV, "SRIOVState"},
};

/// Fields that the line lacks are empty.
ProfileLine parse_line(std::string_view text) {
    ProfileLine line;
    const auto fields = split(text, ',');
    for (std::size_t i = 0; i < std::min(line.size(), fields.size()); ++i)
        line[i] = fields[i].substr(0, kMaxFieldLength);
    return line;
}

/// What tells an adapter's lines from the others'.
struct Identity {
    std::string serial;
    std::string bus;
    std::string function;  ///< whose line is looked for, for the log; empty for any of the adapter's

    bool matches(const ProfileLine& line) const {
        return iequals(line[CPROF_FIELD_SERIAL], serial) && iequals(line[CPROF_FIELD_BUS], bus);
    }

    /// matches(), with the comparison in the log.
    bool owns(const ProfileLine& line) const {
        // clang-format off
        log_debug("%s:serial_num = %s,cprofile_props[0] = %s,fun_num = %s,cprofile_props[4] = %s,bus_num = %s,cprofile_props[1] = %s\n",
                  "VOKA_compare_cprofile_data", serial.c_str(), line[CPROF_FIELD_SERIAL].c_str(),
                  function.empty() ? "(null)" : function.c_str(),
                  line[CPROF_FIELD_FUNCTION].c_str(), bus.c_str(), line[CPROF_FIELD_BUS].c_str());
        // clang-format on
        return matches(line);
    }
};

/// The function whose line holds `field` for `group`; none for the adapter's own field.
Node* function_of(Node& group, ProfileField field) {
    if (field == CPROF_FIELD_PROFILE_ID) return nullptr;
    return field == CPROF_FIELD_MCTYPE ? get_first_instance(group, "Function") : &group;
}

/// With a field, `node` is the group that shows it, and the identity names the function whose line is looked for.
std::optional<Identity> identity_of(Node& node, std::optional<ProfileField> field = std::nullopt) {
    const auto function = Function::of_adapter(node);
    if (!function) return std::nullopt;
    const auto serial = read_property(*function->adapter, "SerialNumber");
    const auto bus = read_property(*function->group, "PCI/BusNumber");
    if (!serial || !bus) return std::nullopt;
    // The serial number is the firmware's text, and has to stay one field of one line.
    Identity identity{printable(replace_all(*serial, ',', '.')).substr(0, kMaxFieldLength), *bus};
    if (Node* shown = field ? function_of(node, *field) : nullptr) identity.function = cached(*shown, "FunctionNumber");
    return identity;
}

bool describes(const ProfileLine& line, Node& function) {
    return iequals(line[CPROF_FIELD_FUNCTION], cached(function, "FunctionNumber"));
}

/// Whether one of the adapter's lines holds `field` for `group`.
bool belongs_to(const ProfileLine& line, Node& group, ProfileField field) {
    if (field == CPROF_FIELD_PROFILE_ID) return true;
    if (field != CPROF_FIELD_MCTYPE) return describes(line, group);
    return std::ranges::any_of(group.run_of("Function"), [&](Node* function) { return describes(line, *function); });
}

bool is_nic(const ProfileLine& line) {
    return is_one_of(line[CPROF_FIELD_PROTOCOL], {"NIC", "NIC+RoCE"});
}

/// The search ends at the line that it settles on, so the log shows no comparison past it. The adapter's first line
/// holds its profile id. A function's line is its first, unless that is a NIC line: a NIC function with RoCE has a
/// second NIC line, which counts.
std::optional<ProfileLine> search_line(const Identity& identity, Node& group, ProfileField field) {
    Node* function = function_of(group, field);
    if (field != CPROF_FIELD_PROFILE_ID && function == nullptr) return std::nullopt;
    const auto file = kConfiguredProfiles.read();
    if (!file) return std::nullopt;

    std::optional<ProfileLine> nic;
    for (const std::string& text : *file) {
        ProfileLine line = parse_line(text);
        if (!identity.owns(line) || (function != nullptr && !describes(line, *function))) continue;
        if (function == nullptr) return line;
        if (!is_nic(line)) return nic ? nic : line;
        if (nic) return line;
        nic = std::move(line);
    }
    return nic;
}

/// A file that cannot take a change: 1, with the last status 319. The store has logged why.
Status refuse_write() {
    return fail(VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
}

/// The line as `change` leaves it; nothing when it stays as it is.
std::optional<ProfileLine> changed_line(const ProfileLine& line, const LineChange& change) {
    ProfileLine after = line;
    change(after);
    return after != line ? std::optional(std::move(after)) : std::nullopt;
}

bool changes_a_line(const Identity& identity, const LineChange& change) {
    const Lines file = kConfiguredProfiles.read().value_or(Lines{});
    return std::ranges::any_of(file, [&](const std::string& stored) {
        const ProfileLine line = parse_line(stored);
        return identity.matches(line) && changed_line(line, change);
    });
}

/// The lines of one port go after those that the file holds when its turn comes. A line that repeats one of those is
/// left out, but only where the file holds lines of other adapters too.
void add_port_lines(Lines& file, const Identity& identity, ProfileLines& port, bool skips_repeats) {
    const std::size_t before = file.size();
    if (before == 0) log_error("%s:Invalid buffer.\n", kPortLines);
    for (ProfileLine& line : port) {
        line[CPROF_FIELD_SERIAL] = identity.serial;
        line[CPROF_FIELD_BUS] = identity.bus;
        std::string text = join(line, ",");
        const auto held = file.begin() + static_cast<std::ptrdiff_t>(before);
        if (skips_repeats && std::find(file.begin(), held, text) != held) {
            log_debug("%s:Duplicate enrty found.\n", kPortLines);
            continue;
        }
        file.push_back(std::move(text));
    }
}

void complain_of_rebuild(SavedFile::Trouble trouble) {
    if (trouble != SavedFile::Trouble::unlocked) return;
    // The adapter's old lines go in the same rewrite as its new ones are added; there are none to remove, and no lock
    // is asked for their removal, without a file.
    if (kConfiguredProfiles.read()) log_debug("%s: Failed to get a file lock for temp_conf_prof.txt\n", kRemoval);
    log_error("%s: Failed to get a file lock for temp_conf_prof.txt\n", kRebuild);
}

/// Whether `line` is one of the adapter's that holds `field` for `group`.
bool holds_field(const Identity& identity, const ProfileLine& line, Node& group, ProfileField field) {
    return identity.matches(line) && belongs_to(line, group, field);
}

/// When the lock is refused: whether the file, read without it, holds a line that the edit would have changed. The
/// file is opened before the lock is asked for, so without a file no lock is refused. An `MCType` is written to the
/// line of each function of its port in turn, and each of them asks for the lock.
bool complain_of_field_edit(SavedFile::Trouble trouble, const Identity& identity, Node& group, ProfileField field) {
    if (trouble != SavedFile::Trouble::unlocked) return false;
    const auto file = kConfiguredProfiles.read();
    if (!file) return false;
    const std::size_t requests = field == CPROF_FIELD_MCTYPE ? group.run_of("Function").size() : 1;
    for (std::size_t request = 0; request < requests; ++request)
        log_debug("Failed to get a file lock for temp_cprof.txt");
    return std::ranges::any_of(
        *file, [&](const std::string& stored) { return holds_field(identity, parse_line(stored), group, field); });
}

}  // namespace

ProfileLines read_profile_lines(Node& node) {
    const auto identity = identity_of(node);
    if (!identity) return {};
    ProfileLines found;
    for (const std::string& text : kConfiguredProfiles.read().value_or(Lines{})) {
        if (ProfileLine line = parse_line(text); identity->owns(line)) found.push_back(std::move(line));
    }
    return found;
}

Status replace_profile_lines(Node& adapter, std::vector<ProfileLines> ports) {
    const auto identity = identity_of(adapter);
    if (!identity) return kFailed;
    const auto rebuild = [&](Lines& file) {
        std::erase_if(file, [&](const std::string& text) { return identity->owns(parse_line(text)); });
        const bool skips_repeats = !file.empty();
        for (ProfileLines& port : ports) add_port_lines(file, *identity, port, skips_repeats);
        return kSuccess;
    };
    // The start goes on without the adapter's lines, and an action that needs them says why itself.
    const KeptStatus kept;
    const Status status = kConfiguredProfiles.edit(rebuild, complain_of_rebuild);
    if (status == kSuccess) return kSuccess;
    kept.put_back();
    return VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED;
}

Status change_profile_lines(Node& adapter, const LineChange& change, SavedFile::Before& before) {
    const auto identity = identity_of(adapter);
    if (!identity) return kFailed;
    // A file that no line of this adapter would change need not be writable.
    if (!changes_a_line(*identity, change)) return kSuccess;
    const Status status = kConfiguredProfiles.edit(
        [&](Lines& file) {
            for (std::string& stored : file) {
                const ProfileLine line = parse_line(stored);
                if (!identity->owns(line)) continue;
                if (const auto after = changed_line(line, change)) stored = join(*after, ",");
            }
            return kSuccess;
        },
        {}, &before);
    return status == kSuccess ? status : refuse_write();
}

Status require_writable_profile_file() {
    if (kConfiguredProfiles.rewrite() == kSuccess) return kSuccess;
    log_error("%s:Failed to write %s\n", __func__, kConfiguredProfiles.path);
    return fail(VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
}

const std::string& VOKA_get_config_prof_prop(Node& group, ProfileField field) {
    const char* property = name_of(kProperties, field);
    const auto identity = identity_of(group, field);
    const auto line = identity ? search_line(*identity, group, field) : std::nullopt;
    if (line) set_prop_val(group, property, (*line)[field]);
    return cached(group, property);
}

Status VOKA_set_config_prof_prop(Node& group, ProfileField field, std::string_view text) {
    if (contains(text, ",") || has_control_character(text) || text.size() > kMaxFieldLength) {
        return fail(VOKA_STATUS_API_INVALID_VALUE);
    }
    const auto identity = identity_of(group, field);
    if (!identity) return kFailed;

    bool found = false;
    const auto complain = [&](SavedFile::Trouble trouble) {
        found = complain_of_field_edit(trouble, *identity, group, field);
    };
    const Status status = kConfiguredProfiles.edit(
        [&](Lines& file) {
            for (std::string& stored : file) {
                ProfileLine line = parse_line(stored);
                if (!identity->owns(line) || !belongs_to(line, group, field)) continue;
                line[field] = text;
                stored = join(line, ",");
                found = true;
            }
            return found ? kSuccess : kFailed;
        },
        complain);
    if (status != kSuccess) {
        if (found) return refuse_write();
        // Without a line the edit lives in the group alone, which a get then shows and SaveProfile sends: a file
        // that could not be locked or written has lost nothing.
        reset_last_status();
    }
    return set_prop_val(group, name_of(kProperties, field), text);
}

}  // namespace voka
