// docs/tree.md is both the users' reference and the record of the published tree, so any change shows in its diff.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "schema/schema.hpp"

namespace voka {
namespace {

// The reference prints this command and so does the failure trace, so a change to it makes the
// recorded file differ until it is rewritten.
constexpr std::string_view kRewriteCommand = "VOKA_RECORD=1 ctest --test-dir build/check -R TreeReference";

// The newline straight after the opening bracket gives the blank line that ends the indented
// command above this text in the reference.
constexpr std::string_view kIntroduction = R"(
Each group lists its fixed children in the order in which a client sees them, then the types of numbered groups that
may stand below it. `Target#` stands for any instance of a type: `Target0`, `Target1` and so on. The rows under an
action are its parameters, in order.

Bounds are lengths for a string and values for an integer. They and the value lists are checked only when a client sets
a property or passes a parameter; a list is matched in any case, and the bounds of a list or an address are reported but
never checked. The default is what a property holds until it is first read from the adapter or filled by discovery.
)";

// The first row is written straight after this text. The closing newline is needed, and a blank
// line there would end the table in Markdown.
constexpr std::string_view kTableHead =
    "| Name | Kind | Type | Bounds | Default | Description |\n"
    "|---|---|---|---|---|---|\n";

// Empty text gives an empty cell, because a bare pair of backticks would be shown as text.
std::string code(std::string_view text) {
    return text.empty() ? "" : "`" + std::string(text) + "`";
}

// A bar in a description would end its table cell, and the other four characters could start
// markup. So "a|b" becomes "a\|b".
std::string escaped(std::string_view text) {
    std::string markdown;
    for (const char c : text) {
        if (std::string_view("\\*<|`").find(c) != std::string_view::npos) markdown += '\\';
        markdown += c;
    }
    return markdown;
}

/// What a property's description, which clients read too, leaves out of how the adapters take it.
constexpr std::pair<std::string_view, std::string_view> kNotes[] = {
    {"ROOT/Tarvex#/PortDiscoveryAndConfiguration#/TXThrottle",
     "On a Zephrin it reads N/A, and a set of any text succeeds and changes nothing. A VX2 with the FcoE personality "
     "reads it and takes 1 or 2 (else 6); a VX3, and a VX2 without that personality, read N/A and refuse any other "
     "value with 210."},
    {"ROOT/Tarvex#/PortDiscoveryAndConfiguration#/ChannelManagement/Channel#/LPVID",
     "It reads the VLAN that the adapter holds, which may be 0 (as on the simulated adapters). A set takes 2 to 4094: "
     "0 and 1 are refused with 308 unless the port is in the VCH1 "
     "mode. In the FPM mode, and on an iSCSI or FCoE channel, it reads N/A; a port without multichannel refuses a set "
     "with 323."},
};

/// The Description cell, with the note on the property at `path` if it has one.
std::string described(std::string_view description, const std::string& path) {
    // The key must equal the whole path as path_of and write_property build it, with # for an
    // instance number. A key that matches no property is passed over in silence.
    const auto* note = std::ranges::find(kNotes, std::string_view(path), [](const auto& row) { return row.first; });
    if (note == std::end(kNotes)) return escaped(description);
    return escaped(description) + " **Note:** " + escaped(note->second);
}

/// The Type and Bounds cells.
std::string cells(const Rule& rule) {
    // The enumerator's value is the index, so these names must stay in the order of the datatypes.
    // The result fills two cells and brings the bar between them: bounds 0 and 31 on a string give
    // "string | 0..31".
    constexpr std::string_view kDatatypes[] = {"string", "integer", "IP address", "subnet mask", "one of "};
    return std::string(kDatatypes[static_cast<int>(rule.datatype)]) + code(rule.list) + " | " +
           std::to_string(rule.minval) + ".." + std::to_string(rule.maxval);
}

/// What a row describes: the row itself, or the type that it holds.
const Descriptor& subject(const Descriptor& row) {
    return row.held_type != nullptr ? *row.held_type : row;
}

// A limit above zero marks a numbered type, so such a group reads as "Target#" and a fixed one
// keeps its bare name.
std::string label(const Descriptor& node) {
    return std::string(node.name) + (node.max_instances > 0 ? "#" : "");
}

/// The name that Markdown viewers give to a group's heading.
std::string anchor(std::string_view path) {
    // Everything except letters and digits is dropped and the rest is lowered, so "ROOT/Tarvex#"
    // gives "#roottarvex". The unsigned character keeps the argument of isalnum in its valid
    // range.
    std::string name = "#";
    for (const unsigned char c : path) {
        if (std::isalnum(c) != 0) name += static_cast<char>(std::tolower(c));
    }
    return name;
}

std::string path_of(const Descriptor& child, const std::string& parent_path) {
    return parent_path + "/" + label(child);
}

void write_property(std::ostream& out, const Descriptor& property, const std::string& group_path) {
    out << "| " << code(property.name) << " | " << (property.access == Access::settable ? "settable" : "read-only")
        << " | " << cells(property.rule) << " | " << code(property.initial) << " | "
        << described(property.description, group_path + "/" + std::string(property.name)) << " |\n";
}

// Every row must fill the six columns of kTableHead. The action leaves Type, Bounds and Default
// empty, while a parameter gets the first two from cells() and leaves one empty.
void write_action(std::ostream& out, const Descriptor& action) {
    out << "| " << code(action.name) << " | " << (action.scope == Scope::global ? "global action" : "action")
        << " | | | | " << escaped(action.description) << " |\n";
    for (const Parameter& parameter : action.parameters) {
        out << "| ↳ " << code(parameter.name) << " | "
            << (parameter.presence == Presence::mandatory ? "mandatory" : "optional") << " | " << cells(parameter.rule)
            << " | | " << escaped(parameter.description) << " |\n";
    }
}

// The path is the group's own, not its parent's as in write_property, since the link must lead to
// the heading that write_section makes from the same path.
void write_subgroup(std::ostream& out, const Descriptor& group, const std::string& path) {
    out << "| [" << code(label(group)) << "](" << anchor(path) << ") | group";
    if (group.max_instances > 0) out << ", at most " << group.max_instances;
    out << " | | | | " << escaped(group.description) << " |\n";
}

// Rows are walked twice because a child's heading in the middle would cut the table in two. The
// first pass completes the table and the second descends, depth first. The recursion ends with the
// tree, so no type may stand anywhere below itself.
void write_section(std::ostream& out, const Descriptor& group, const std::string& path) {
    out << "\n## " << code(path) << "\n\n" << kTableHead;
    for (const Descriptor& row : group.rows()) {
        const Descriptor& child = subject(row);
        if (child.kind == Kind::property) write_property(out, child, path);
        if (child.kind == Kind::action) write_action(out, child);
        if (child.kind == Kind::group) write_subgroup(out, child, path_of(child, path));
    }
    for (const Descriptor& row : group.rows()) {
        const Descriptor& child = subject(row);
        if (child.kind == Kind::group) write_section(out, child, path_of(child, path));
    }
}

std::string reference() {
    std::ostringstream out;
    out << "# The management tree\n\n"
        << "Every group, property and action that a client can meet. This file is written from the tables in\n"
        << "`src/schema`, and a test compares the two. After changing a table, build and run\n\n"
        << "    " << kRewriteCommand << "\n"
        << kIntroduction;
    write_section(out, kRoot, label(kRoot));
    return out.str();
}

// A file that cannot be opened yields no lines, which the comparison of sizes then reports. Taking
// an rvalue lets the caller pass a temporary stream.
std::vector<std::string> lines(std::istream&& in) {
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

TEST(TreeReference, MatchesTheSchema) {
    const std::filesystem::path file = VOKA_TREE_REFERENCE;
    // The variable's presence counts, whatever its value. The temporary stream is closed at the
    // end of this statement, so the new text is on disk before it is read back below.
    if (std::getenv("VOKA_RECORD") != nullptr) std::ofstream(file) << reference();

    SCOPED_TRACE("If the change is meant, run: " + std::string(kRewriteCommand));
    const auto recorded = lines(std::ifstream(file));
    const auto current = lines(std::istringstream(reference()));
    // One inserted line shifts all that follow, so the first difference ends the test. The loop
    // covers the shorter text: if 100 recorded lines match the first 100 of 102 current ones, the
    // sizes alone show the change.
    for (std::size_t i = 0; i < std::min(recorded.size(), current.size()); ++i) {
        ASSERT_EQ(recorded[i], current[i]) << file << ", line " << i + 1;
    }
    EXPECT_EQ(recorded.size(), current.size());
}

}  // namespace
}  // namespace voka
