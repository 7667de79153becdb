#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "host/network.hpp"
#include "host/tool.hpp"
#include "service/images.hpp"
#include "sim/firmware/attributes.hpp"
#include "sim/firmware/flash.hpp"
#include "sim/machine/namespaces.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kAttribute[] = "/sys/class/net/eth0/flash_fw";
constexpr char kTimeout[] = "/sys/class/firmware/timeout";

class Upgrade : public SimulatedHost {
protected:
    Outcome upgrade_from(const std::string& path, unsigned index = 0) {
        return tree.run("Tarvex" + std::to_string(index) + "/UpgradeFlashROM", {{"TFIFileName", path}});
    }
    Outcome upgrade(const std::string& file, unsigned index = 0) {
        sim::write_file("/tmp/new.tfi", file);
        return upgrade_from("/tmp/new.tfi", index);
    }
    static bool flashed_only(const std::string& file, unsigned index = 0) {
        return adapter(index).state<sim::Flash>().files == std::vector{file};
    }
    static void take_down() { sim::run_program({"ip", "link", "set", "eth0", "down"}); }
    static bool is_up() {
        forget_queries();
        return InterfaceConfig::of("eth0").up;
    }

    const std::string good = Tfi{}.bytes();
};

TEST_F(Upgrade, EachChipGetsItsFileThroughItsOwnDriver) {
    start("full");
    const std::string files[] = {good, vx3_tfi().bytes(), vx2_tfi()};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(upgrade(files[i], i), succeeded(55));
        EXPECT_TRUE(flashed_only(files[i], i));
    }
    EXPECT_TRUE(sim::read_file("/lib/firmware/new.tfi") == files[2]);
    EXPECT_THAT(tool_runs("ifconfig * *"), IsEmpty());
}

TEST_F(Upgrade, ABadFileNeverReachesTheDriver) {
    start("full");
    const struct {
        unsigned adapter;
        std::string file;
        int status;
    } cases[] = {
        {0, "", 162},
        {0, good.substr(0, 17), 162},
        {0, "k" + good.substr(1), 162},
        {0, vx3_tfi().bytes(), 162},
        {0, object_file().string(), 162},
        {0, Tfi{.asic_support = 5}.bytes(), 162},
        {1, good, 162},
        {1, vx2_tfi(), 162},
        {1, vx3_tfi(0).bytes(), 162},
        {2, vx3_tfi().bytes(), 162},
        {0, good.substr(0, 150), 40},
        {0, good.substr(0, good.size() - 1), 40},
        {0, Tfi{.entries = {{160, 0xFFFFFFF0, 32}}}.bytes(), 40},
        {1, vx3_tfi().bytes().substr(0, 0x100000), 40},
        {2, vx2_tfi().substr(0, 0x40000), 40},
        {2, vx2_tfi().substr(0, vx2_tfi().size() - 1), 40},
        // Nothing to flash.
        {0, with_word(sim::Image(good.substr(0, 128)), 68, 0), 40},
        {0, with_word(Tfi{}.image(), 68, 0), 40},
        {0, Tfi{.image_ids = {2}}.bytes(), 40},
        {0, Tfi{.entries = {{7, 0x1000, 64}}}.bytes(), 40},
        {0, Tfi{.entries = {{160, 0x1000, 0}, {224, 0x2000, 0}}}.bytes(), 40},
        {1, Tfi{'3', 17, {{7}}, 0x140000}.bytes(), 40},
        {2, with_word(sim::Image(vx2_tfi().substr(0, 96 + 0x40000 + 2256)), 56, 0), 40},
    };
    for (const auto& bad : cases) EXPECT_EQ(upgrade(bad.file, bad.adapter), failed(bad.status)) << &bad - cases;

    ASSERT_EQ(mkfifo("/tmp/pipe", 0600), 0);
    for (const char* path : {"/tmp/missing", "/tmp/", "/tmp/pipe", "/dev/zero"})
        EXPECT_EQ(upgrade_from(path), failed(39));
    std::filesystem::resize_file("/tmp/new.tfi", 1ULL << 32);
    EXPECT_EQ(upgrade_from("/tmp/new.tfi"), failed(31));

    adapter().state<sim::ControllerAttributes>().asic_revision = 18;
    EXPECT_EQ(upgrade(good), failed(162));
    fail(1, 58, sim::kFailed);
    EXPECT_EQ(upgrade(good), failed(116));

    EXPECT_THAT(tool_runs(), IsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty("/lib/firmware"));
}

TEST_F(Upgrade, AnAdapterWithoutNicFunctionHasNoDriverToFlashThrough) {
    for (sim::Function* nic : boot("zephrin").adapter().functions_of(sim::Protocol::nic)) nic->present = false;
    publish();
    start();
    EXPECT_EQ(upgrade(good), failed(1));
    EXPECT_TRUE(adapter().state<sim::Flash>().untouched());
}

TEST_F(Upgrade, ARynHasNoImageFormat) {
    start("ryn");
    EXPECT_EQ(upgrade(good), failed(162));
}

TEST_F(Upgrade, AVirtualMachineMayNot) {
    start("vm");
    EXPECT_EQ(upgrade(good), failed(235));
}

TEST_F(Upgrade, APellionAsksForARebootOnlyWhenItsVersionsDiffer) {
    start("pellion");
    EXPECT_EQ(upgrade(good), failed(263));
    EXPECT_EQ(upgrade(object_file().string().substr(0, 999)), failed(263));
    EXPECT_TRUE(adapter().state<sim::Flash>().untouched());

    EXPECT_EQ(upgrade(object_file(1000, adapter().firmware_version).string()), succeeded());
    EXPECT_EQ(upgrade(object_file().string()), succeeded(55));
    EXPECT_EQ(tree.get("Tarvex0/FirmwareVersionOnFlash"), "13.0.1.0");
    fail_any(sim::kFailed);
    fail_driver_report("*");
    EXPECT_EQ(upgrade(object_file().string()), succeeded(264));
}

TEST_F(Upgrade, AnOddNameIsOneArgumentAndABareOneIsRefused) {
    start("zephrin");
    ASSERT_EQ(chdir("/tmp"), 0);
    for (const std::string name : {"flash.tfi", "a b;$(c).tfi"}) {
        sim::write_file("/tmp/" + name, good);
        clear_history();
        EXPECT_EQ(upgrade_from(name), failed(166));
        EXPECT_EQ(upgrade_from("./" + name), succeeded(55));
        EXPECT_EQ(upgrade_from("/tmp//" + name), succeeded(55));
        EXPECT_THAT(tool_runs("ethtool -f eth0 *"), ElementsAre("ethtool -f eth0 " + name, "ethtool -f eth0 " + name));
    }
}

TEST_F(Upgrade, TheCopyDestroysNothing) {
    start("zephrin");
    sim::write_file("/lib/firmware/own.tfi", good);
    EXPECT_EQ(upgrade_from("/lib/firmware/own.tfi"), succeeded(55));
    EXPECT_TRUE(sim::read_file("/lib/firmware/own.tfi") == good);

    sim::write_file("/lib/firmware/new.tfi/other_device.bin", "precious");
    EXPECT_EQ(upgrade(good), failed(166));
    EXPECT_EQ(sim::read_file("/lib/firmware/new.tfi/other_device.bin"), "precious");
    EXPECT_TRUE(flashed_only(good));

    sim::remove_path("/lib/firmware/new.tfi");
    sim::write_file("/tmp/target", "precious");
    sim::make_link("/lib/firmware/new.tfi", "/tmp/target");
    EXPECT_EQ(upgrade(good), succeeded(55));
    EXPECT_EQ(sim::read_file("/tmp/target"), "precious");
}

TEST_F(Upgrade, AFullDiskFlashesNeitherHalfAFileNorAnOlderOne) {
    start("zephrin");
    sim::limit_space("/lib/firmware", 16384);
    sim::write_file("/lib/firmware/new.tfi", "older");
    EXPECT_EQ(upgrade(good), failed(166));
    EXPECT_TRUE(adapter().state<sim::Flash>().untouched());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("/lib/firmware"), {}), 1);
    EXPECT_EQ(sim::read_file("/lib/firmware/new.tfi"), "older");
}

TEST_F(Upgrade, TheDriversRefusalIsReported) {
    start("zephrin");
    const struct {
        int exit_status;
        const char* errors;
        Outcome outcome;
        bool stays_up;
    } cases[] = {
        {0, "", succeeded(55), false},
        {255, "Flashing failed: Resource temporarily unavailable\n", returned(318, 318), false},
        {255, "Flashing failed: Required key not available\n", returned(337, 337), false},
        {255, "Flashing failed: Key was rejected by service", returned(336, 336), false},
        {255, "Flashing failed: Input/output error\n", failed(166), false},
        {255, "", failed(166), false},
        {1, "Flashing failed: Key was rejected by service\n", failed(166), true},
    };
    for (const auto& flash : cases) {
        behave();
        take_down();
        clear_history();
        fail_tool("ethtool -f ...", flash.exit_status, flash.errors);
        EXPECT_EQ(upgrade(good), flash.outcome) << flash.errors;
        EXPECT_THAT(tool_runs("ifconfig * up"), ElementsAre("ifconfig eth0 up"));
        EXPECT_EQ(is_up(), flash.stays_up) << flash.errors;
    }

    behave();
    take_down();
    fail_tool("ifconfig eth0 up");
    EXPECT_EQ(upgrade(good), failed(166));
    EXPECT_TRUE(adapter().state<sim::Flash>().untouched());
}

TEST_F(Upgrade, WithoutTheOptionTheAttributeIsWrittenUnderALongerTimeout) {
    start("zephrin");
    tool_prints("ethtool -h", "ethtool -i|--driver DEVNAME\n");

    // A pipe holds the write up, as the driver does while it flashes.
    sim::remove_path(kAttribute);
    ASSERT_EQ(mkfifo(kAttribute, 0600), 0);
    std::string timeout, name;
    std::thread driver([&] {
        for (int wait = 0; wait < 2000 && (timeout = sim::read_file(kTimeout)) != "360\n"; ++wait) usleep(5000);
        name = sim::read_file(kAttribute);
    });
    EXPECT_EQ(upgrade(good), succeeded(55));
    driver.join();
    EXPECT_EQ(timeout, "360\n");
    EXPECT_EQ(name, "new.tfi\n");
    EXPECT_TRUE(sim::read_file("/lib/firmware/new.tfi") == good);
    EXPECT_EQ(sim::read_file(kTimeout), "60\n");

    sim::make_link(kAttribute, "/dev/full");
    EXPECT_EQ(upgrade(good), failed(166));
    EXPECT_EQ(sim::read_file(kTimeout), "60\n");
    sim::remove_path(kAttribute);
    EXPECT_EQ(upgrade(good), failed(166));
    EXPECT_THAT(tool_runs("ethtool -f ..."), IsEmpty());
}

}  // namespace
}  // namespace voka::test
