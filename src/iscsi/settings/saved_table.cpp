#include "iscsi/settings/saved_table.hpp"

#include <unistd.h>

#include <algorithm>

#include "base/log.hpp"
#include "base/text.hpp"
#include "iscsi/portal.hpp"
#include "tree/lookup.hpp"

namespace voka {
namespace {

/// The routine whose words a removal logs in.
constexpr char kRemoveEntry[] = "VOKA_remove_entry_from_file";

/// Whether a line has exactly this key.
bool has_line(const Lines& content, const Fields& key) {
    const std::string text = join(key, ",");
    const std::string start = text + ',';
    return std::ranges::any_of(content, [&](const auto& line) { return line == text || line.starts_with(start); });
}

/// A missing file holds no duplicate, and neither does one that cannot be read.
bool VOKA_check_for_duplicate_tgt(const SavedFile& file, const Fields& key) {
    const auto content = file.read();
    if (!content) {
        if (access(file.path, F_OK) != 0) {
            log_error("%s:Failed to open file.\n", __func__);
        } else {
            log_error("%s:Invalid buffer.\n", __func__);
        }
        return false;
    }
    if (!has_line(*content, key)) return false;
    log_debug("%s:Duplicate enrty found.\n", __func__);
    return true;
}

Fields fields_of(std::string_view line, std::size_t count) {
    const auto views = split(line, ',');
    Fields fields(views.begin(), views.end());
    fields.resize(count);
    return fields;
}

bool all_fit(const Fields& line) {
    return std::ranges::all_of(line, fits_saved_line);
}

}  // namespace

// Keys hold normalised addresses, but a line may spell its address as a client once entered it.
bool SavedTable::has_key(std::string_view line, const Fields& key) {
    return std::ranges::all_of(key, [&](const std::string& wanted) {
        const std::string_view field = line.substr(0, line.find(','));
        line.remove_prefix(std::min(field.size() + 1, line.size()));
        return iequals(field, wanted) || normalised_address(field) == wanted;
    });
}

Fields saved_key(Node& node, std::initializer_list<std::string_view> more) {
    Node& lhba = *enclosing(node, "LogicalHBA");
    Fields key{lhba.parent().parent().display_name(), lhba.parent().display_name(), lhba.display_name()};
    key.insert(key.end(), more.begin(), more.end());
    return key;
}

bool fits_saved_line(std::string_view text) {
    return text.find_first_of(",\n") == std::string_view::npos;
}

bool SavedTable::exists() const {
    return access(file.path, F_OK) == 0;
}

std::optional<std::vector<Fields>> SavedTable::find(const Fields& key) const {
    const auto content = file.read();
    if (!content) return std::nullopt;

    std::vector<Fields> found;
    for (const std::string& line : *content) {
        if (has_key(line, key)) found.push_back(fields_of(line, field_count));
    }
    return found;
}

bool SavedTable::holds(const Fields& key) const {
    return VOKA_check_for_duplicate_tgt(file, key);
}

Status SavedTable::add(const Fields& key, const Fields& line, SavedFile::Before* before) const {
    if (!all_fit(line)) return kFailed;
    return file.edit(
        [&](Lines& content) {
            if (!has_line(content, key)) content.push_back(join(line, ","));  // another process may have been first
            return kSuccess;
        },
        {}, before);
}

void SavedTable::complain(SavedFile::Trouble trouble) const {
    if (trouble == SavedFile::Trouble::unlocked) {
        log_error("%s:Failed to acquire file lock for %s.\n", kRemoveEntry, file.temporary_path);
    } else {
        log_error("%s:Invalid buffer.\n", kRemoveEntry);
    }
}

Status SavedTable::rewrite(const Fields& key, const std::function<void(Fields&)>& change,
                           const std::function<void(SavedFile::Trouble)>& complain, SavedFile::Before* before) const {
    const auto each = [&](std::vector<Fields>& lines) { std::ranges::for_each(lines, change); };
    return rewrite_all(key, each, complain, before);
}

Status SavedTable::rewrite_all(const Fields& key, const std::function<void(std::vector<Fields>&)>& change,
                               const std::function<void(SavedFile::Trouble)>& complain,
                               SavedFile::Before* before) const {
    if (!exists()) return kSuccess;

    return file.edit(
        [&](Lines& content) {
            std::vector<std::string*> places;
            std::vector<Fields> lines;
            for (std::string& line : content) {
                if (!has_key(line, key)) continue;
                places.push_back(&line);
                lines.push_back(fields_of(line, field_count));
            }
            const std::size_t given = lines.size();
            change(lines);
            if (!std::ranges::all_of(lines, all_fit)) return kFailed;
            for (std::size_t i = 0; i < given; ++i) *places[i] = join(lines[i], ",");
            for (std::size_t i = given; i < lines.size(); ++i) content.push_back(join(lines[i], ","));
            std::erase(content, "");
            return kSuccess;
        },
        complain, before);
}

Status SavedTable::put_back_moved(const std::vector<Fields>& moved, std::size_t kept,
                                  const SavedFile::Before& before) const {
    if (!before.taken || kept >= moved.size()) return kSuccess;
    // Whether a line is one of the moved lines that go back.
    const auto goes_back = [&](std::string_view line) {
        const auto found = std::ranges::find_if(moved, [&](const Fields& key) { return has_key(line, key); });
        return found != moved.end() ? std::optional(found - moved.begin() >= static_cast<std::ptrdiff_t>(kept))
                                    : std::nullopt;
    };
    // The edit left the other lines in their order, so its lines before the moved ones stand for the former lines
    // that were not moved, one for one; it dropped only the empty ones.
    const std::string former = before.content.value_or("");
    const auto written = lines(before.written);
    std::size_t next = 0;
    std::string content;
    const auto put = [&](std::string_view line) { content.append(line).push_back('\n'); };
    for (const std::string_view line : lines(former)) {
        if (const auto moved_line = goes_back(line)) {
            if (*moved_line) put(line);
        } else if (!line.empty() && next < written.size()) {
            put(written[next++]);
        }
    }
    for (; next < written.size(); ++next) {
        if (!goes_back(written[next]).value_or(false)) put(written[next]);
    }
    // A file that the edit made goes again when none of its lines stay.
    auto former_content = before.content || !content.empty() ? std::optional(std::move(content)) : std::nullopt;
    return file.put_back({.taken = true, .content = std::move(former_content), .written = before.written});
}

Status SavedTable::remove(const Fields& key, SavedFile::Before* before) const {
    log_debug("%s:path = %s\n", kRemoveEntry, printable(join(key, ",")).c_str());
    return rewrite(
        key, [](Fields& line) { line.clear(); }, [this](SavedFile::Trouble trouble) { complain(trouble); }, before);
}

Status SavedTable::check_removal() const {
    if (!exists()) return kSuccess;
    return file.rewrite([this](SavedFile::Trouble trouble) { complain(trouble); });
}

Fields SavedTable::line_of(Fields leading, const LoginOptions& options) const {
    leading.resize(field_count);
    put_options(leading, options);
    return leading;
}

LoginOptions SavedTable::options_in(const Fields& line) const {
    LoginOptions options;
    std::size_t column = first_option;
    for (const LoginOptionField& field : kLoginOptionFields) options.*field.member = line.at(column++);
    return options;
}

void SavedTable::put_options(Fields& line, const LoginOptions& options) const {
    std::size_t column = first_option;
    for (const LoginOptionField& field : kLoginOptionFields) line.at(column++) = options.*field.member;
}

}  // namespace voka
