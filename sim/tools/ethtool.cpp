// What ethtool would learn from the NIC driver.

#include "sim/model/tool.hpp"

namespace voka::sim {
namespace {

/// The real tool prints the same through the shim, but takes three times as long, for every interface of every start.
void show_driver(ToolRun& run) {
    // The interface is the third word, after "ethtool" and "-i". One that the model does not know
    // is left to the real tool.
    const Function* const function = run.host.find_interface(run.words[2]);
    if (function == nullptr) return run.run_real_tool();
    // The precision of 31 cuts long versions as the 32-byte fields of ethtool_drvinfo do, which
    // keep one byte for the terminating null.
    run.output = printed("driver: %s\nversion: %.31s\nfirmware-version: %.31s\nexpansion-rom-version: \nbus-info: %s\n",
                         run.host.nic_module().c_str(), run.host.nic_driver_version.c_str(),
                         function->adapter.firmware_banner().c_str(), function->pci_address().c_str());
    for (const char* feature : {"statistics", "test", "eeprom-access", "register-dump", "priv-flags"})
        run.output += printed("supports-%s: no\n", feature);
}

void show_settings(ToolRun& run) {
    const Function* const function = run.host.find_interface(run.words[1]);
    if (function == nullptr) return run.run_real_tool();

    // The link state steers three values: a port that is down shows neither its speed nor full
    // duplex, whatever speed_mbps holds, and reports no link.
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

// Without an option the interface is words[1]; after -i or -S it is words[2]. The handlers index
// by these positions, so a changed pattern needs a changed index.
const Tools kTools{
    {"ethtool *", show_settings},
    {"ethtool -i *", show_driver},
    {"ethtool -S *", show_statistics},
};

}  // namespace
}  // namespace voka::sim
