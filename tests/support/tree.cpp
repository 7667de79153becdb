/*
 * Turns paths into the library's node tags and calls its C interface with them. Each lookup walks
 * down from the root by name, and nothing is cached, so a path is resolved anew for every call.
 * Most operations resolve their tags, make one library call and at once read the last status into
 * an Outcome. A missing node throws, while a call that the library refuses is reported in the
 * Outcome.
 */
#include "support/tree.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace voka::test {
namespace {

using Value = std::array<char, VOKA_VALUE_SIZE>;

/// The path of a node's group, and the node's name.
std::pair<std::string_view, std::string> split(std::string_view path) {
    // "Tarvex0/NICPhysicalHBA1/IfName" gives "Tarvex0/NICPhysicalHBA1" and "IfName"; "Tarvex0"
    // gives "" and itself. The group is a view into the caller's path, but the name is a string
    // because the C interface needs a terminator.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {"", std::string(path)};
    return {path.substr(0, slash), std::string(path.substr(slash + 1))};
}

// Resolves the parent first, by recursion up to the empty path, which is the root whatever type is
// asked for. Every node above the last must be a group; only the last is looked up with the given
// type. A miss at any level makes the whole result empty.
std::optional<node_tag_t> find(std::string_view path, int type) {
    if (path.empty()) return VOKA_ROOT_TAG;
    const auto [group, name] = split(path);
    const auto parent = find(group, NODE_TYPE_GROUP);
    node_tag_t tag = 0;
    if (!parent || VOKA_get_node_tag(*parent, name.c_str(), &tag, type) != 0) return std::nullopt;
    return tag;
}

node_tag_t require(std::string_view path, int type) {
    if (const auto tag = find(path, type)) return *tag;
    throw std::invalid_argument("the tree has no such node of this kind: " + std::string(path));
}

node_tag_t group_of(std::string_view path) {
    return require(split(path).first, NODE_TYPE_GROUP);
}

/// Text that fills the buffer is left without a terminator, as a hostile client would leave it.
void fill(char* buffer, std::string_view text) {
    // Clearing first gives shorter text its terminator and leaves no old bytes behind it.
    std::memset(buffer, 0, VOKA_VALUE_SIZE);
    text.copy(buffer, VOKA_VALUE_SIZE);
}

Outcome with_value(int result, const Value& value) {
    Outcome outcome = outcome_of(result);
    // strnlen() stops at the buffer's end, so a value without a terminator comes out at the full
    // VOKA_VALUE_SIZE.
    outcome.value.assign(value.data(), strnlen(value.data(), value.size()));
    return outcome;
}

int parameter_index(const VOKA_param_info& info, const std::string& name) {
    // The index found here is also the row of the parameter's text in the array that run() passes.
    for (int index = 0; index < info.param_count; ++index)
        if (name == info.params[index].param_name) return index;
    throw std::invalid_argument("the action has no parameter " + name);
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
    stream << "result " << outcome.result << ", last status " << outcome.status;
    if (!outcome.message.empty()) stream << " (" << outcome.message << ")";
    if (!outcome.value.empty()) stream << ", value \"" << outcome.value << '"';
    return stream;
}

// Must come right after the call it describes, because another library call could replace the last
// status.
Outcome outcome_of(int result) {
    VOKA_status_t status{};
    std::array<char, VOKA_MESSAGE_SIZE> message{};
    VOKA_get_last_status(&status, message.data());
    return {result, static_cast<int>(status), message.data()};
}

Outcome restore_saved(std::string lines) {
    // The stream reads straight from the by-value copy, which therefore has to last until
    // fclose().
    FILE* stream = fmemopen(lines.data(), lines.size(), "r");
    if (stream == nullptr) throw std::system_error(errno, std::generic_category(), "fmemopen");
    const int result = restore_hm(stream);
    std::fclose(stream);
    return outcome_of(result);
}

std::string TreeClient::get(std::string_view path) const {
    const Outcome outcome = try_get(path);
    if (outcome.result != 0) ADD_FAILURE() << "cannot get " << path << ": " << outcome;
    return outcome.value;
}

Outcome TreeClient::try_get(std::string_view path) const {
    Value value{};
    const int result =
        VOKA_get_property_val(group_of(path), require(path, NODE_TYPE_PROPERTY), value.data(), VOKA_VALUE_SIZE);
    Outcome outcome = with_value(result, value);
    // A length equal to the buffer's means that no zero byte was found in it.
    if (outcome.value.size() == value.size()) ADD_FAILURE() << "the value of " << path << " has no terminator";
    return outcome;
}

Outcome TreeClient::set(std::string_view path, std::string_view text) const {
    Value value;
    fill(value.data(), text);
    // with_value() takes the buffer by reference and reads it after the call, so the Outcome shows
    // what the library left there.
    return with_value(
        VOKA_set_property_val(group_of(path), require(path, NODE_TYPE_PROPERTY), value.data(), VOKA_VALUE_SIZE), value);
}

Outcome TreeClient::run(std::string_view path, const Parameters& parameters) const {
    const node_tag_t action = require(path, NODE_TYPE_ACTION);
    VOKA_param_info info{};
    VOKA_get_param_info(action, &info);
    char values[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {};
    // Every row starts as absent, and the named parameters then overwrite theirs. An unknown name
    // throws before the action runs.
    for (char* value : values) value[0] = VOKA_PARAM_ABSENT;
    for (const auto& [name, text] : parameters) fill(values[parameter_index(info, name)], text);

    std::vector<node_tag_t> tags(VOKA_MAX_NEW_TAGS);
    Outcome outcome = outcome_of(VOKA_do_action(group_of(path), action, values, tags.data()));
    // Slots that hold the root's tag name no new group; the tags that remain keep their order.
    std::erase(tags, VOKA_ROOT_TAG);
    outcome.new_tags = std::move(tags);
    return outcome;
}

Outcome TreeClient::refresh(std::string_view path) const {
    return outcome_of(VOKA_refresh_group(require(path, NODE_TYPE_GROUP)));
}

bool TreeClient::exists(std::string_view path) const {
    return find(path, NODE_TYPE_ANY).has_value();
}

node_tag_t TreeClient::tag(std::string_view path) const {
    return require(path, NODE_TYPE_ANY);
}

std::vector<std::string> TreeClient::children(std::string_view path, int type) const {
    // One query per kind gives the fixed order of groups, properties, actions. Symlinks are listed
    // only when their type is asked for.
    const std::vector<int> types = type == NODE_TYPE_ANY
                                       ? std::vector<int>{NODE_TYPE_GROUP, NODE_TYPE_PROPERTY, NODE_TYPE_ACTION}
                                       : std::vector<int>{type};
    std::vector<node_tag_t> tags(VOKA_MAX_CHILDREN);
    std::vector<std::string> names;
    for (const int listed : types) {
        unsigned count = 0;
        EXPECT_EQ(VOKA_get_child_tags(require(path, NODE_TYPE_GROUP), tags.data(), &count, listed), 0) << path;
        // Only the first count entries belong to this query; the buffer is reused and may hold
        // older tags after them.
        for (unsigned index = 0; index < count; ++index) names.push_back(name_of(tags[index]));
    }
    return names;
}

std::vector<int> TreeClient::instances(std::string_view path) const {
    std::vector<int> numbers(VOKA_MAX_INSTANCES);
    int count = 0;
    // For "Tarvex0/NICPhysicalHBA" the group is "Tarvex0" and the type's name "NICPhysicalHBA". A
    // refused call gives an empty list, but a missing group throws.
    if (VOKA_get_valid_instances(group_of(path), split(path).second.c_str(), numbers.data(), &count) != 0) return {};
    numbers.resize(static_cast<std::size_t>(count));
    return numbers;
}

std::string TreeClient::name_of(node_tag_t tag) const {
    std::array<char, VOKA_NAME_SIZE> name{};
    // The lookup needs the node's type, which a bare tag does not tell, so the kinds are tried in
    // turn.
    for (const int type : {NODE_TYPE_PROPERTY, NODE_TYPE_GROUP, NODE_TYPE_ACTION, NODE_TYPE_SYMLINK})
        if (VOKA_get_node_name(tag, name.data(), type) == 0) return name.data();
    throw std::invalid_argument("no node has the tag " + std::to_string(tag));
}

std::string TreeClient::path_of(node_tag_t tag) const {
    if (tag == VOKA_ROOT_TAG) return {};
    node_tag_t parent = VOKA_ROOT_TAG;
    VOKA_get_parent_tag(tag, &parent);
    // Builds the path from the top down by recursion. A node directly below the root gets no
    // leading slash, so the result can be passed back to tag().
    return parent == VOKA_ROOT_TAG ? name_of(tag) : path_of(parent) + "/" + name_of(tag);
}

}  // namespace voka::test
