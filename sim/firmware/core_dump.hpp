#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/model/host.hpp"
#include "sim/model/image.hpp"

namespace voka::sim {

struct DumpSegment {
    std::uint32_t length = 0;  ///< of one instance; the bytes are computed, so any size costs the model nothing
    std::uint32_t max_instance = 0;
    std::uint32_t status = 0;
};

/// What an adapter's firmware offers for a core dump.
struct CoreDump {
    bool dead = false;  ///< the firmware says so, and supplies nothing, until the next reboot
    /// By component, then by segment number.
    std::map<std::uint32_t, std::vector<DumpSegment>> components{
        {2, {{100000}, {512, 2}}},
        {3, {{4096}}},
    };
    /// What the firmware's command line answers to each text that it knows.
    std::map<std::string, std::string> commands{{"help", "help uptime\n"}, {"uptime", "up 3 days, 04:05:06\n"}};
};

struct SegmentName {
    std::uint32_t component;
    std::uint32_t segment;
    std::uint32_t instance = 0;
};

/// A part of a segment. Like real memory it compresses, but not to nothing.
Bytes segment_bytes(SegmentName name, std::uint32_t offset, std::uint32_t length);

/// Kills the firmware, so that the NIC driver's self-test fails too.
void crash(Adapter& adapter);

/// The file of one of the adapter's PCI resources.
std::string resource_path(const Adapter& adapter, unsigned number);

}  // namespace voka::sim
