// A get, against the semaphore and the command that it cannot do without.
#include "bare.hpp"
#include "measure.hpp"
#include "scenes.hpp"

namespace voka::bench {
namespace {

constexpr double kGoal = 1.3;

void compare_get(std::string_view title, const sim::Adapter& adapter, const std::string& path, unsigned commands) {
    start_library();
    const Node& property = node_at("Tarvex" + std::to_string(adapter.index) + "/" + path, Kind::property);
    const auto get = [group = property.parent().tag(), tag = property.tag()] {
        char value[VOKA_VALUE_SIZE];
        require(VOKA_get_property_val(group, tag, value, sizeof value) == VOKA_STATUS_SUCCESS, "the get succeeds");
    };

    const Recording recording = recording_of(get);
    require(recording.commands.size() == commands && recording.tool_runs.empty(), "the get does what its row says");
    const std::string semaphore = "VOKA_ASIC_" + adapter.serial;
    const auto bare = [&] {
        pass_semaphore(semaphore.c_str());
        recording.replay();
    };
    compare(title, {get}, {bare}, kGoal);
}

}  // namespace

/// The last of sixteen adapters, which takes longest to find.
void cached_get() {
    compare_get("a cached get", boot("largest").adapters.back(), "NICPhysicalHBA7/PCI/DeviceID", 0);
}

/// An adapter with NIC functions only: that driver's ioctl is the cheaper one to simulate, so the floor is lowest.
void get_with_command() {
    compare_get("a get that sends one command", boot("full").adapter(2), "PortDiscoveryAndConfiguration1/BeaconState",
                1);
}

}  // namespace voka::bench
