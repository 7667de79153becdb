// Tables that the firmware reports and the tree mirrors: as long as they can be, against a sixteenth of that.
#include "base/text.hpp"
#include "measure.hpp"
#include "scenes.hpp"
#include "sim/firmware/initiator.hpp"
#include "sim/firmware/logs.hpp"
#include "sim/firmware/network.hpp"
#include "tree/tree.hpp"

namespace voka::bench {
namespace {

const std::string kFunction = "Tarvex0/iSCSIPhysicalHBA0/";

struct Table {
    const char* item;
    unsigned longest;
    std::string group;    ///< where the instances stand
    const char* type;     ///< theirs
    std::string refresh;  ///< the action that reads them, from that group
    void (*fill)(sim::Adapter&, unsigned count);
};

/// Every run starts from a tree without the instances, and builds them all.
Work reading(const Table& table, sim::Adapter& adapter, unsigned count) {
    Node& group = node_at(table.group, Kind::group);
    const Node& action = node_at(table.group + "/" + table.refresh, Kind::action);
    const auto prepare = [&, count] {
        table.fill(adapter, count);
        purge_nodes_within(group, table.type);
        tree().release_deleted();
    };
    const auto run = [&, count] {
        char no_parameters[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE];
        const int result = VOKA_do_action(action.parent().tag(), action.tag(), no_parameters, nullptr);
        require(result == VOKA_STATUS_SUCCESS && group.run_of(table.type).size() == count, "every item is read");
    };
    return {run, prepare, count};
}

void compare_lengths(const Table& table) {
    sim::Adapter& adapter = boot("zephrin").adapter();
    start_library();
    const unsigned sixteenth = table.longest / 16;
    compare(format("refresh, per %s: %u against %u", table.item, table.longest, sixteenth),
            reading(table, adapter, table.longest), reading(table, adapter, sixteenth), kGrowthGoal);
}

/// Their names are alike up to the last characters, as those of one storage array are.
void offer_targets(sim::Adapter& adapter, unsigned count) {
    auto& targets = adapter.iscsi().state<sim::Initiator>().discovered;
    targets.clear();
    for (unsigned i = 0; i < count; ++i) targets.push_back({format("iqn.2000-01.test:array.disk%03u", i), {{}}});
}

void log_events(sim::Adapter& adapter, unsigned count) {
    adapter.state<sim::EventLog>().set_length(count);
}

void add_routes(sim::Adapter& adapter, unsigned count) {
    auto& table = adapter.iscsi().state<sim::Network>().routes;
    table.clear();
    for (unsigned i = 0; i < count; ++i) {
        table.push_back({format("10.%u.%u.0", i / 256, i % 256), "255.255.255.0", "192.0.2.1"});
    }
}

}  // namespace

void targets() {
    compare_lengths(
        {"target", 256, kFunction + "LogicalHBA0", "Target", "Discovery/RefreshAvailableTargets", offer_targets});
}

void events() {
    compare_lengths({"event", 1024, "Tarvex0/EventLog", "EventLogEntry", "RefreshEventLog", log_events});
}

/// The group has room for 1024, but the firmware's one answer holds no more than 999.
void routes() {
    compare_lengths({"route", 999, kFunction + "Network/TCPIPConfiguration/RouteTable", "RouteTableEntry",
                     "RefreshRouteTableEntry", add_routes});
}

}  // namespace voka::bench
