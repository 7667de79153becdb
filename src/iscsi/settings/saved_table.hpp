// The three saved files as tables: comma-separated lines that begin with the key of their initiator.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/saved_files.hpp"
#include "iscsi/login_options.hpp"

namespace voka {

/// A whole line, or a key: the fields that a line begins with.
using Fields = std::vector<std::string>;

/// The names of the adapter, function and LogicalHBA that `node` is or stands below, and then `more`.
Fields saved_key(Node& node, std::initializer_list<std::string_view> more = {});

/// The format has no quoting, so a field can hold neither a comma nor a line feed.
bool fits_saved_line(std::string_view text);

/// Keys match whole fields, in any case unless a comment says otherwise. Changes return 1, with the file as it was,
/// when it cannot be written or a field does not fit.
struct SavedTable {
    const SavedFile& file;
    std::size_t field_count;
    std::size_t first_option;  ///< the column of the first of the nine login options

    bool exists() const;
    /// The lines with this key, filled up to the table's width. Nothing when the file is missing or unreadable.
    std::optional<std::vector<Fields>> find(const Fields& key) const;
    /// Whether a line has exactly this key. A file that cannot be read holds none, which the log tells.
    bool holds(const Fields& key) const;

    /// Appends `line`, unless one with exactly this key is there by the time that the file is locked. `before` as
    /// SavedFile::edit() takes it.
    [[nodiscard]] Status add(const Fields& key, const Fields& line, SavedFile::Before* before = nullptr) const;
    /// Hands each line with this key to `change`, which clears it to have it dropped. A missing file has no lines.
    /// `before`, when given, receives the file as it was, for SavedFile::put_back().
    [[nodiscard]] Status rewrite(const Fields& key, const std::function<void(Fields&)>& change,
                                 const std::function<void(SavedFile::Trouble)>& complain = {},
                                 SavedFile::Before* before = nullptr) const;
    /// The same, with all of them at once and in their order, for a change of one line that depends on another.
    /// Lines that `change` adds after them go after the file's last line, in their order.
    [[nodiscard]] Status rewrite_all(const Fields& key, const std::function<void(std::vector<Fields>&)>& change,
                                     const std::function<void(SavedFile::Trouble)>& complain = {},
                                     SavedFile::Before* before = nullptr) const;
    [[nodiscard]] Status remove(const Fields& key, SavedFile::Before* before = nullptr) const;
    /// Whether a removal could be written now, asked before the firmware is changed: the file is written again as it
    /// stands, and says why not as a removal would. A missing file needs no removal.
    [[nodiscard]] Status check_removal() const;
    /// Undoes part of an edit that took the lines with the keys `moved` out of their places and wrote one for each
    /// after the file's other lines, in this order: the lines with the keys from `moved[kept]` on get back what and
    /// where they were before it (none where there was none), and every other line stays as the edit left it. One
    /// rename, which keeps what another process wrote meanwhile.
    [[nodiscard]] Status put_back_moved(const std::vector<Fields>& moved, std::size_t kept,
                                        const SavedFile::Before& before) const;
    /// Whether a line begins with this key.
    static bool has_key(std::string_view line, const Fields& key);

    /// A line that begins with `leading` and has `options` in their columns; any other field is empty.
    Fields line_of(Fields leading, const LoginOptions& options) const;
    LoginOptions options_in(const Fields& line) const;
    void put_options(Fields& line, const LoginOptions& options) const;

private:
    /// Why a removal changed nothing.
    void complain(SavedFile::Trouble trouble) const;
};

inline constexpr SavedTable kTargetTable{kSavedTargets, kSavedTargetFields, 8};
inline constexpr SavedTable kSendTargetPortalTable{kSavedPortals, kSavedPortalFields, 6};
inline constexpr SavedTable kInitiatorTable{kSavedLoginOptions, kSavedLoginOptionFields, 3};

// The columns other than the key and the options, from 0.
namespace target_column {
enum : std::size_t { name = 3, address, port, qualifier, initiator_name, type = 17, persistent };
}
namespace portal_column {
enum : std::size_t { address = 3, port, mac };
}

}  // namespace voka
