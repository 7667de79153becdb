#include "tree/call.hpp"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "base/log.hpp"
#include "base/text.hpp"
#include "tree/lookup.hpp"
#include "tree/validate.hpp"

namespace voka {
namespace {

std::size_t position_of(const Node& action, std::string_view name) {
    const auto parameters = action.descriptor().parameters;
    const auto found = std::ranges::find_if(parameters, [&](const Parameter& p) { return iequals(p.name, name); });
    if (found == parameters.end()) {
        throw std::logic_error(get_full_path(action) + " has no parameter " + std::string(name));
    }
    return found - parameters.begin();
}

// Validation takes "010" for octal, so the value that a handler reads in another base needs its own range check.
std::optional<int> read_integer(std::string_view text, Base base, const Rule& rule, std::string_view parameter) {
    const Rule bounds = rule.datatype == Datatype::integer ? rule : voka::integer(INT_MIN, INT_MAX);
    const bool is_hex = text.find_first_of("xX") != std::string_view::npos;
    const auto number = parse_number(text, is_hex ? Base::hex : base);
    if (number && *number >= bounds.minval && *number <= bounds.maxval) return static_cast<int>(*number);
    refuse_text(number ? VOKA_STATUS_VALUE_OUT_OF_RANGE : VOKA_STATUS_INVALID_VALUE, bounds, parameter);
    return std::nullopt;
}

Status check_word(std::string_view text, const Rule& rule, std::string_view parameter) {
    return is_item_of(text, rule.list) ? kSuccess : refuse_text(VOKA_STATUS_INVALID_VALUE, rule, parameter);
}

bool offers(const Node& group, const Descriptor& action) {
    return action.scope == Scope::global ||
           std::ranges::any_of(group.descriptor().rows(), [&](const Descriptor& row) { return row.run == action.run; });
}

}  // namespace

const std::string& Call::operator[](std::string_view name) const {
    return params[position_of(action, name)];
}

void Call::put(std::string_view name, std::string_view text) {
    const std::size_t position = position_of(action, name);
    params[position] = text.substr(0, kMaxValueLength);
    if (client != nullptr) client[position][params[position].copy(client[position], kMaxValueLength)] = '\0';
}

void Call::clear() {
    params = {};
    if (client != nullptr) std::fill_n(&client[0][0], VOKA_MAX_PARAMS * VOKA_VALUE_SIZE, '\0');
}

std::optional<int> Call::integer(std::string_view name, Base base) const {
    const std::size_t position = position_of(action, name);
    const Parameter& parameter = action.descriptor().parameters[position];
    return read_integer(params[position], base, parameter.rule, parameter.name);
}

std::optional<int> Call::integer_or(std::string_view name, int otherwise, Base base) const {
    return given(name) ? integer(name, base) : otherwise;
}

std::optional<bool> Call::switch_of(std::string_view name, std::string_view on) const {
    const std::size_t position = position_of(action, name);
    const Parameter& parameter = action.descriptor().parameters[position];
    if (params[position].empty() && parameter.presence == Presence::optional) return false;
    if (check_word(params[position], parameter.rule, parameter.name) != kSuccess) return std::nullopt;
    return iequals(params[position], on);
}

std::optional<std::uint32_t> Call::code(std::string_view name, std::span<const Named> words) const {
    const auto found = code_of(words, (*this)[name]);
    if (!found) refuse_text(VOKA_STATUS_INVALID_VALUE, {}, name);
    return found;
}

std::optional<int> integer_of(const Node& property, std::string_view text, Base base) {
    return read_integer(text, base, property.descriptor().rule, "");
}

Status require_word(const Node& property, std::string_view value) {
    return check_word(value, property.descriptor().rule, "");
}

std::optional<bool> switch_of(const Node& property, std::string_view value, std::string_view on) {
    if (require_word(property, value) != kSuccess) return std::nullopt;
    return iequals(value, on);
}

Status run_action(Call& call) {
    const Descriptor& action = call.action.descriptor();
    if (action.run == nullptr) {
        pdebug(LogMask::core, LogLevel::error, "Not Implimented\n");
        return kFailed;
    }
    if (!offers(call.context, action)) {
        pdebug(LogMask::core, LogLevel::error, "%s cannot run on %s\n", get_full_path(call.action).c_str(),
               get_full_path(call.context).c_str());
        // The client named a group that is no place for this action.
        return fail(VOKA_STATUS_INVALID_VALUE, "Invalid value.");
    }
    return action.run(call);
}

Status run_action(Node& group, std::string_view name, Params params) {
    Node* action = find_node(group, name, Kind::action);
    if (action == nullptr) return kFailed;
    Call call{group, *action, std::move(params)};
    return run_action(call);
}

Status refresh_group(Node& group) {
    GroupHandler* refresh = group.descriptor().refresh;
    return refresh != nullptr ? refresh(group) : kSuccess;
}

}  // namespace voka
