// What ethtool would learn from the NIC driver over netlink. "ethtool -i" is the real tool's job.

#include "sim/model/tool.hpp"

namespace voka::sim {
namespace {

void show_settings(ToolRun& run) {
    const Function* const function = run.host.find_interface(run.words[1]);
    if (function == nullptr) return run.run_real_tool();

    const Port& port = function->port();
    const std::string speed = port.link_up ? printed("%uMb/s", port.speed_mbps) : "Unknown!";
    run.output = printed(
        "Settings for %s:\n"
        "\tSupported ports: [ FIBRE ]\n"
        "\tSpeed: %s\n"
        "\tDuplex: %s\n"
        "\tAuto-negotiation: off\n"
        "\tPort: FIBRE\n"
        "\tPHYAD: %u\n"
        "\tTransceiver: external\n"
        "\tLink detected: %s\n",
        function->interface.c_str(), speed.c_str(), port.link_up ? "Full" : "Unknown! (255)", port.number,
        port.link_up ? "yes" : "no");
}

void show_statistics(ToolRun& run) {
    const Function* const function = run.host.find_interface(run.words[2]);
    if (function == nullptr) return run.run_real_tool();
    run.output = printed(
        "NIC statistics:\n"
        "     rx_crc_errors: 0\n"
        "     link_down_reason: %u\n"
        "     tx_pauseframes: 0\n",
        function->port().link_down_reason);
}

const Tools kTools{
    {"ethtool *", show_settings},
    {"ethtool -S *", show_statistics},
};

}  // namespace
}  // namespace voka::sim
