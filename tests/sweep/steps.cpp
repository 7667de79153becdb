/*
 * Walks the live tree from its root and turns what each node allows into steps, with arguments
 * from a table of known texts or else derived from the published rule. The list is then sorted so
 * that steps which spoil the tree for others run late. A step keeps its node's path as text, and
 * taking it goes through a new client, so a list stays usable while earlier steps change the tree.
 */
#include "sweep/steps.hpp"

#include <algorithm>
#include <map>

#include "base/text.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"
#include "tree/values.hpp"

namespace voka::test {
namespace {

using Verb = Step::Verb;

/// Texts that get past the handlers' own checks, where the published rule says too little. "Action/Parameter" goes
/// before "Parameter". The files land in the test's private /tmp.
const std::map<std::string, std::string, std::less<>> kBelievable = {
    {"AddSendTargetPortal/IPAddress", "192.0.2.11"},
    {"AddTargetPortal/IPAddress", "192.0.2.12"},
    {"AddARPTableEntry/IPAddress", "192.0.2.77"},
    {"ConfigureIPAddress/IPAddress", "192.0.2.78"},
    {"ConfigureIPv6Address/IPAddress", "2001:db8::78"},
    {"IPAddress", "192.0.2.10"},
    {"Destination", "198.51.100.0"},
    {"Gateway", "192.0.2.254"},
    {"SubnetMask", "255.255.255.0"},
    {"PortNumber", "3260"},
    {"TargetName", "iqn.2000-01.test:disk1"},
    {"SessionInitiatorName", "iqn.2000-01.test:sweep"},
    {"InitiatoriSCSIName", "iqn.2000-01.test:sweep"},
    {"BootTarget", "False"},
    {"InitiatorSecret", "initiator-secret"},
    {"TargetSecret", "a-target-secret"},
    {"MACAddress", "02-00-00-00-00-77"},
    {"VolatileMACAddress", "02-00-00-00-00-78"},
    {"PriorityBitMap", "0x8"},
    {"PriorityMembership", "3"},
    {"OUI", "0x1b21"},
    {"Pattern", "0xA5A5"},
    {"MaxBandwidth", "100"},
    {"InstanceNumber", "0"},
    {"RegisterOffset", "0"},
    {"SourcePortNumber", "0"},
    {"DestinationPortNumber", "0"},
    {"Speed", "10Gb"},
};

// `current` matters only for lists, where it steers the choice away from the value already set;
// action parameters leave it empty.
std::string believable(std::string_view owner, std::string_view name, const Rule& rule, std::string_view current = "") {
    for (const std::string& key : {std::string(owner) + '/' + std::string(name), std::string(name)}) {
        if (const auto known = kBelievable.find(key); known != kBelievable.end()) return known->second;
    }
    switch (rule.datatype) {
    // Two where the range allows it, otherwise the nearest bound: 0 to 1 gives 1, 5 to 9 gives 5.
    case Datatype::integer: return std::to_string(std::max(rule.minval, std::min(2, rule.maxval)));
    case Datatype::ip_address: return contains(name, "6") ? "2001:db8::1" : "192.0.2.254";
    case Datatype::subnet_mask: return "255.255.255.0";
    case Datatype::list: {
        const auto items = split(rule.list, ',');
        // The first item, or the last if the first is already set: with "On,Off" at "on", a set
        // sends "Off". A list of one item can only repeat it.
        return std::string(iequals(items.front(), current) ? items.back() : items.front());
    }
    case Datatype::string: break;
    }
    // The shortest text the rule takes, but never empty: a minimum of 8 gives eight ones.
    return std::string(std::max(rule.minval, 1), '1');
}

void add_steps(Node& node, std::vector<Step>& steps) {
    const Descriptor& descriptor = node.descriptor();
    // `sizeof` counts the terminating null, which here stands for the slash: "ROOT/Tarvex0" loses
    // five characters and leaves "Tarvex0".
    const std::string path = node.is_root() ? "" : get_full_path(node).substr(sizeof "ROOT");

    if (descriptor.refresh != nullptr) steps.push_back({Verb::refresh, path, &descriptor});
    if (descriptor.kind == Kind::property) steps.push_back({Verb::get, path, &descriptor});
    if (descriptor.access == Access::settable) {
        const std::string value = believable("", node.name(), descriptor.rule, node.value());
        steps.push_back({Verb::set, path, &descriptor, {{"", value}}});
    }
    if (descriptor.kind == Kind::action) {
        // The reference holds only until `steps` grows again, so the arguments are filled in
        // before the children are visited.
        Step& step = steps.emplace_back(Step{Verb::run, path, &descriptor});
        for (const Parameter& parameter : descriptor.parameters) {
            step.arguments.emplace_back(parameter.name, believable(node.name(), parameter.name, parameter.rule));
        }
    }
    for (Node* child : node.children()) {
        const bool is_first = !child->is_instance() || child == get_first_instance(node, child->name());
        if (is_first || node.is_root()) add_steps(*child, steps);
    }
}

/// What an action destroys, later ones would need.
int destructiveness(const Step& step) {
    // The first matching prefix gives the rank, so "DeleteTargetPortal" must stand before
    // "Delete": it ranks 3, and "DeleteTarget" 4. Actions that match nothing rank 0 and run first.
    constexpr std::string_view kMoreAndMore[] = {"DHCP", "Logout", "DeleteTargetPortal", "Delete", "Erase", "Reset"};
    if (step.verb != Verb::run) return 0;
    const auto* found = std::ranges::find_if(
        kMoreAndMore, [&](std::string_view start) { return step.descriptor->name.starts_with(start); });
    return found == std::end(kMoreAndMore) ? 0 : static_cast<int>(found - kMoreAndMore) + 1;
}

}  // namespace

Outcome Step::take() const {
    const TreeClient client;
    switch (verb) {
    case Verb::get: return client.try_get(path);
    case Verb::refresh: return client.refresh(path);
    case Verb::set: return client.set(path, arguments.front().second);
    case Verb::run: break;
    }
    return client.run(path, arguments);
}

std::string Step::text() const {
    // Indexed by the verb's number, so the order must follow the enumeration's.
    constexpr const char* kVerbs[] = {"get ", "refresh ", "set ", "run "};
    std::string line = kVerbs[static_cast<int>(verb)] + path;
    for (const auto& [name, value] : arguments) line += ' ' + name + '=' + printable(value.substr(0, 40));
    return line;
}

std::vector<Step> all_steps() {
    std::vector<Step> steps;
    if (tree().root() != nullptr) add_steps(*tree().root(), steps);
    // Verbs compare in the order of their declaration, then runs by rank. Being stable, the sort
    // keeps equal steps in tree order, parents before children.
    std::ranges::stable_sort(steps, {}, [](const Step& step) { return std::pair(step.verb, destructiveness(step)); });
    return steps;
}

}  // namespace voka::test
