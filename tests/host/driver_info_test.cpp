#include <gmock/gmock.h>

#include <cerrno>

#include "host/ethtool.hpp"
#include "host/fields.hpp"
#include "sim/machine/process.hpp"
#include "support/simulated_machine.hpp"

namespace voka::test {
namespace {

using DriverInfoOnHost = SimulatedMachine;

/// What the host's own ethtool prints of the interface, in the fields that the library keeps.
std::optional<std::vector<std::string>> as_ethtool_prints(const std::string& interface) {
    const sim::ProgramResult printed =
        sim::run_program({"sh", "-c", "PATH=/usr/sbin:/sbin:/usr/bin:/bin exec ethtool -i \"$0\"", interface});
    if (printed.exit_status != 0) return std::nullopt;
    std::vector<std::string> fields;
    for (const char* label : {"driver", "version", "firmware-version", "bus-info"}) {
        fields.emplace_back(labelled_value(printed.output, label).value_or(""));
    }
    return fields;
}

std::optional<std::vector<std::string>> as_asked(const std::string& interface) {
    const auto info = DriverInfo::of(interface);
    if (!info) return std::nullopt;
    const std::string firmware = info->firmware_on_flash.empty()
                                     ? info->active_firmware
                                     : info->active_firmware + " [" + info->firmware_on_flash + "]";
    return std::vector<std::string>{info->driver, info->version, firmware, info->bus_info};
}

// The library asks the kernel what ethtool would print: the model answers for the adapters' interfaces, the kernel
// for the others, and a failure is a failure for both.
TEST_F(DriverInfoOnHost, AnswersAsTheHostsEthtoolPrints) {
    boot("vx3").adapter().flash_version = "13.0";
    sim::configure_network("link add veth0 type veth peer peer0\n");
    fail_driver_report("eth0", ENODEV);
    for (const char* interface : {"eth1", "peer0", "eth0", "nosuch0", "lo"}) {
        EXPECT_EQ(as_asked(interface), as_ethtool_prints(interface)) << interface;
    }
    ASSERT_TRUE(as_ethtool_prints("eth1") && as_ethtool_prints("peer0"));
    EXPECT_EQ(as_ethtool_prints("eth1")->front(), "rvnic");
    EXPECT_THAT(as_ethtool_prints("eth1")->at(2), testing::EndsWith(" [13.0]"));
    EXPECT_EQ(as_ethtool_prints("peer0")->front(), "veth");
    EXPECT_EQ(as_asked("eth0"), std::nullopt);
}

}  // namespace
}  // namespace voka::test
