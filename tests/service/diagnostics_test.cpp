/*
 * Runs the loopback, packet, DMA, cable and hex dump actions of a simulated host. Each test calls
 * an action with its parameters as text, then compares the returned status with the bytes of the
 * request that reached the firmware and with the properties that hold the results. Results outlive
 * the action, so several tests check whether a failure keeps or clears the numbers of an earlier
 * run. Faults set with fail, patch or replace stay until behave() unless limited to one request,
 * which is why the loops call it between cases.
 */
#include "sim/firmware/diagnostics.hpp"

#include <gmock/gmock.h>

#include "sim/firmware/attributes.hpp"
#include "sim/firmware/phy.hpp"
#include "support/simulated_host.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

using testing::IsEmpty;

struct Diagnostics : SimulatedHost {
    // The values go through as text, so tests can also try hexadecimal numbers, other letter case
    // and ports that do not exist.
    Outcome enter(const char* source, const char* destination, const char* type) {
        return tree.run("Tarvex0/Diagnostics/EnterLoopBackMode",
                        {{"SourcePortNumber", source}, {"DestinationPortNumber", destination}, {"LoopbackType", type}});
    }
    Outcome leave(const char* source, const char* destination) {
        return tree.run("Tarvex0/Diagnostics/ExitLoopBackMode",
                        {{"SourcePortNumber", source}, {"DestinationPortNumber", destination}});
    }
    /// Ten packets on port 1.
    Outcome send(const char* type = "MacLoopBack", const char* size = "4056", const char* pattern = "0x1122334455") {
        return tree.run("Tarvex0/Diagnostics/NetworkLoopBackTest", {{"Pattern", pattern},
                                                                    {"ByteCount", size},
                                                                    {"LoopCount", "10"},
                                                                    {"SourcePortNumber", "1"},
                                                                    {"DestinationPortNumber", "1"},
                                                                    {"LoopbackType", type}});
    }
    // The 100 bytes asked for are not a multiple of the pattern's eight. Twelve whole patterns
    // fit, so each loop sends 96.
    Outcome dma(const char* pattern = "0102030405060708") {
        return tree.run("Tarvex0/Diagnostics/HostToDDRDMATest",
                        {{"Pattern", pattern}, {"ByteCount", "100"}, {"LoopCount", "3"}});
    }

    // Reads the properties in the order given and joins them with single spaces, so that one
    // comparison covers a whole set of results.
    std::string values(const std::string& group, std::initializer_list<const char*> names) {
        std::string text;
        for (const char* name : names) text += (text.empty() ? "" : " ") + tree.get(group + '/' + name);
        return text;
    }
    std::string times() {
        return values("Tarvex0/Diagnostics", {"TotalTestCycles", "TotalCompleteCycles", "TotalErrorCycles"});
    }
    std::string counts() {
        return values("Tarvex0/Diagnostics",
                      {"SendErrorCount", "ReceiveErrorCount", "DataMiscompareCount", "TotalCompleteCount"});
    }
    // Writing to this state puts a port into or out of loopback inside the firmware, without a
    // client having entered it.
    static sim::Loopback& loopback(unsigned port) { return adapter().port(port).state<sim::Loopback>(); }
};

TEST_F(Diagnostics, PortsEnterAndLeaveLoopback) {
    start("zephrin");
    // The port may be given in hexadecimal and the type in any case.
    EXPECT_EQ(enter("0x1", "1", "phyloopback"), succeeded());
    EXPECT_EQ(last_request(11, 19).payload.hex(), "01010101");
    EXPECT_EQ(&last_request(11, 19).function(), &adapter().iscsi(1));
    // Entering the mode that is already on gives 172, and entering another one gives 154: the port
    // has to leave first.
    EXPECT_EQ(enter("1", "1", "PhyLoopBack"), failed(172));
    EXPECT_EQ(enter("1", "1", "MacLoopBack"), failed(154));
    EXPECT_EQ(leave("1", "0"), failed(67));
    EXPECT_EQ(leave("1", "1"), succeeded());
    // Compared with the request to enter, the third byte is ff, which takes the port out of
    // loopback.
    EXPECT_EQ(last_request(11, 19).payload.hex(), "0101ff00");
    EXPECT_EQ(leave("1", "1"), failed(171));

    EXPECT_EQ(enter("0", "1", "TwoPortLoopBack"), succeeded());
    // The loop runs from port 0 to port 1, so leaving it must name both. The same port twice gives
    // 68, while two ports for a one-port loop gave 67 above.
    EXPECT_EQ(leave("0", "0"), failed(68));
}

TEST_F(Diagnostics, TheLastClientToLeaveEndsEveryLoopbackAndBeacon) {
    start("full");
    sim::Loopback& on_another_adapter = adapter(1).port(1).state<sim::Loopback>();
    // This mode is set in the firmware and not by the client, so its end shows that the clean-up
    // does not depend on who entered it.
    on_another_adapter.mode = 1;
    ASSERT_EQ(enter("0", "1", "TwoPortLoopBack"), succeeded());
    const std::string port = "Tarvex1/PortDiscoveryAndConfiguration1/";
    ASSERT_EQ(tree.run(port + "Beacon", {{"BeaconState", "Enabled"}, {"BeaconDuration", "9"}, {"StatusDuration", "9"}}),
              succeeded());

    // With 1 as the argument the loopback and the beacon stay as they are. With 0, below, both end
    // on every adapter.
    backend_client_exit(1);
    EXPECT_EQ(loopback(0).mode, 3U);
    EXPECT_EQ(tree.get(port + "BeaconState"), "Enabled");

    backend_client_exit(0);
    EXPECT_EQ(loopback(0).mode, sim::Loopback::kNone);
    EXPECT_EQ(on_another_adapter.mode, sim::Loopback::kNone);
    // The tree is read once more after the last exit, so the backend has to be opened again first.
    ASSERT_EQ(backend_client_init(1), 0);
    EXPECT_EQ(tree.get(port + "BeaconState"), "Disabled");
}

TEST_F(Diagnostics, ImpossibleLoopsNeverReachTheFirmware) {
    start("vx3");
    // With this field at 0 a VX3 refuses PhyLoopBack with 168. A Pellion in the same state accepts
    // it, as its own test shows.
    adapter().state<sim::ControllerAttributes>().functionalities = 0;
    EXPECT_EQ(enter("0", "1", "OnePortLoopBack"), failed(67));
    EXPECT_EQ(enter("0", "0", "TwoPortLoopBack"), failed(68));
    EXPECT_EQ(enter("0", "0", "PhyLoopBack"), failed(168));
    EXPECT_EQ(enter("2", "2", "MacLoopBack"), failed(231));
    // Port 0 exists and port 2 does not, so the message has to name the destination as the
    // parameter at fault.
    EXPECT_THAT(enter("0", "2", "TwoPortLoopBack").message, testing::EndsWith("the given DestinationPortNumber."));
    EXPECT_EQ(send("PhyLoopBack"), failed(168));
    EXPECT_EQ(send("TwoPortLoopBack"), failed(68));
    // The limit is 4056 bytes, so one more is refused.
    EXPECT_EQ(send("MacLoopBack", "4057"), failed(167));
    EXPECT_EQ(send("MacLoopBack", "4056", "12g"), failed(78));
    EXPECT_EQ(dma("-12"), failed(78));
    // Each refusal above must come before any test or mode command is sent, not as the firmware's
    // answer to one.
    for (const unsigned opcode : {17, 18, 19}) EXPECT_THAT(requests(11, opcode), IsEmpty());
}

TEST_F(Diagnostics, RefusedLoopbackCommandsHaveTheirStatuses) {
    start("vx3");
    // Port 1 needs a loopback to leave. The refused commands do not change the mode, so one
    // setting serves every case.
    loopback(1).mode = 0;
    // Each row holds the opcode, the additional status, and the results of entering and of
    // leaving. Opcode 19 sets the mode and has a status for each direction, 232 and 233. The
    // additional status 83 gives 153 whichever way it is met.
    const std::tuple<unsigned, unsigned, int, int> cases[] = {
        {20, 0, 234, 234}, {20, 83, 153, 153}, {19, 0, 232, 233}, {19, 83, 153, 153}};
    for (const auto& [opcode, additional, entering, leaving] : cases) {
        fail(11, opcode, sim::kFailed, additional);
        EXPECT_EQ(enter("0", "0", "MacLoopBack"), failed(entering));
        EXPECT_EQ(leave("1", "1"), failed(leaving));
        behave();
    }
    fail(1, 32, sim::kInsufficientBuffer);
    EXPECT_EQ(enter("0", "0", "PhyLoopBack"), returned(31, 109));
}

TEST_F(Diagnostics, AnAdapterWithoutLoopbackIsKnownFromTheStart) {
    boot("full");
    // The mode is set between boot and start, so that the support flag is found during start and
    // not by a failed attempt.
    loopback(0).mode = sim::Loopback::kUnsupported;
    start();
    EXPECT_EQ(tree.get("Tarvex0/Diagnostics/IsLoopbackSupported"), "False");
    EXPECT_EQ(tree.get("Tarvex2/Diagnostics/IsLoopbackSupported"), "True");
    for (const Outcome& outcome : {enter("0", "0", "MacLoopBack"), leave("0", "0"), send()})
        EXPECT_EQ(outcome, failed(324));
}

TEST_F(Diagnostics, AVirtualMachineHasNoLoopback) {
    start("vm");
    EXPECT_EQ(enter("0", "0", "MacLoopBack"), failed(256));
}

TEST_F(Diagnostics, ThePacketTestKeepsItsCountsWithinTheLoopCount) {
    start("vx3");
    loopback(1) = {.mode = 0, .lost_packets = 2};
    EXPECT_EQ(send(), succeeded());
    // In little-endian order this reads 10 loops, the pattern 0x1122334455 in eight bytes, port 1
    // twice, and d80f0000, which is 4056 bytes.
    EXPECT_EQ(last_request(11, 18).payload.hex(), "000000000a00000055443322110000000100000001000000d80f0000");
    // Two of ten packets are lost, so 8 are complete. The 20 cycles are shared out by packets: 20
    // * 8 / 10 = 16 complete and 20 * 2 / 10 = 4 in error.
    EXPECT_EQ(times() + ", " + counts(), "20 16 4, 0 2 2 8");

    // Each row gives the packets sent, those received, the cycles and the expected text. No cycles
    // are shown as 1. With 3 sent and 3 received, 7 are missing on each side: the errors take 50 *
    // 14 / 10 = 70 cycles, and the complete count stops at 0. Counts above the ten loops are cut
    // to 10, and the largest cycle count must come through whole, although ten times that number
    // needs more than 32 bits.
    const std::tuple<unsigned, unsigned, std::uint32_t, const char*> cases[] = {
        {10, 8, 0, "1 0 0, 0 2 2 8"},
        {3, 3, 50, "50 0 70, 7 7 7 0"},
        {11, 0xFFFFFFFF, 0x7FFFFFFF, "2147483647 2147483647 0, 0 0 0 10"},
    };
    for (const auto& row : cases) {
        patch(11, 18, [&](sim::Request& request) {
            request.answer.put_u32(4, std::get<0>(row));
            request.answer.put_u32(8, std::get<1>(row));
            request.answer.put_u32(16, std::get<2>(row));
        });
        EXPECT_EQ(send(), succeeded());
        EXPECT_EQ(times() + ", " + counts(), std::get<3>(row));
        behave();
    }
}

TEST_F(Diagnostics, AFailedPacketTestKeepsTheOldResultsAndARefusedOneClearsThem) {
    start("vx3");
    loopback(1).mode = 0;
    ASSERT_EQ(send(), succeeded());
    // The verdict rises with each answered request, and each send must make exactly one, so 1
    // gives 248, 2 gives 249 and so on to 6, which gives 62.
    for (unsigned verdict = 0; const int status : {248, 249, 250, 251, 52, 62}) {
        patch(11, 18, [&](sim::Request& request) { request.answer.put_u32(0, ++verdict); });
        EXPECT_EQ(send(), failed(status));
        behave();
    }
    fail(11, 18, sim::kFailed, 83).once();
    EXPECT_EQ(send(), failed(153));
    // These are still the numbers of the first run: neither the verdicts nor additional status 83
    // touched them.
    EXPECT_EQ(counts(), "0 0 0 10");

    for (const auto& [additional, status] : {std::pair(85, 155), {99, 198}, {0, 62}}) {
        behave();
        // A good run first fills the results, so the zeros below can come only from the refusal.
        ASSERT_EQ(send(), succeeded());
        fail(11, 18, sim::kFailed, additional);
        EXPECT_EQ(send(), failed(status));
        EXPECT_EQ(times() + ", " + counts(), "0 0 0, 0 0 0 0");
    }
}

TEST_F(Diagnostics, EveryDmaLoopSendsThePatternAndIsComparedWithIt) {
    start("vx3");
    EXPECT_EQ(dma(), succeeded());
    EXPECT_EQ(counts(), "0 0 0 3");
    // The 8208 bytes are a header of 16 and two areas of 4096, the first for the data sent and the
    // second, from 4112, for the data that come back. The length 96 stands at offset 8.
    sim::Image wanted(8208);
    wanted.put_u64(0, 0x0102030405060708);
    wanted.put_u32(8, 96);
    for (unsigned offset = 0; offset < 96; offset += 8) wanted.put_u64(16 + offset, 0x0102030405060708);
    ASSERT_EQ(requests(11, 17).size(), 3U);
    for (const sim::Request& request : requests(11, 17)) EXPECT_EQ(request.payload, wanted);

    // This is the last of the 96 returned bytes in the second loop. It should hold 01, the
    // pattern's highest byte, so a zero there makes one loop of three a miscompare.
    patch(11, 17, [](sim::Request& request) { request.answer.put_u8(4112 + 95, 0); }).nth(2);
    EXPECT_EQ(dma(), succeeded());
    EXPECT_EQ(counts(), "0 1 1 2");

    behave();
    replace(11, 17, [](sim::Request& request) { request.answer.put_u32(12, 1); });
    EXPECT_EQ(dma(), succeeded());
    EXPECT_EQ(counts(), "3 3 3 0");

    behave();
    // Two loops have already passed when the third is refused, yet all four counts must return to
    // zero.
    fail(11, 17, sim::kFailed).nth(3);
    EXPECT_EQ(dma(), failed(63));
    EXPECT_EQ(counts(), "0 0 0 0");
}

TEST_F(Diagnostics, APellionHasNoDmaTestButEveryLoopback) {
    start("pellion");
    adapter().state<sim::ControllerAttributes>().functionalities = 0;
    EXPECT_EQ(dma(), failed(259));
    EXPECT_EQ(enter("0", "0", "PhyLoopBack"), succeeded());
}

const std::string kPhy = "Tarvex0/PortDiscoveryAndConfiguration1/BaseT10G";

TEST_F(Diagnostics, TheCableTestShowsEachPair) {
    start("zephrin");
    auto& phy = adapter().port(1).state<sim::Phy>();
    // The first run fills the properties with other values, so the second also shows that old
    // results are replaced.
    ASSERT_EQ(tree.run(kPhy + "/RunTDR"), succeeded());
    // Each pair takes four bits, the lowest first: 0 for A, 1 for B, 2 for C and 9 for D. The F
    // above them belongs to no pair and must not leak into D.
    phy.pair_results = 0xF9210;
    phy.pair_lengths = {1, 2, 3, 4};
    ASSERT_EQ(tree.run(kPhy + "/RunTDR"), succeeded());
    EXPECT_EQ(values(kPhy, {"PairAResult", "PairBResult", "PairCResult", "PairDResult", "NVPUsed"}), "0 1 2 9 72");
    // The estimates for A and D are ten times the firmware's lengths, so 1 gives 10 and 4 gives
    // 40.
    EXPECT_EQ(values(kPhy, {"PairALengthEstimation", "PairBLengthEstimation", "PairDLengthEstimation"}), "10 310 40");
    EXPECT_EQ(last_request(18, 11).payload.u32(0), 1U);

    fail(18, 11, sim::kFailed);
    EXPECT_EQ(tree.run(kPhy + "/RunTDR"), failed(218));
}

TEST_F(Diagnostics, OnlyTheCrossTalkTestHasATargetCable) {
    start("zephrin");
    adapter().port(1).state<sim::Phy>().self_test_result = 4;
    const auto request_of = [&](const char* type) {
        EXPECT_EQ(
            tree.run(kPhy + "/SelfTest", {{"TestType", type}, {"SourceCable", "pairb"}, {"TargetCable", "PairD"}}),
            succeeded());
        return sim::Image(last_request(18, 9).payload.bytes(0, 16)).hex();
    };
    // The source is 1 for PairB and the target 3 for PairD, counted from 0 for PairA. The next
    // request is given the same target but must send 0 for it.
    EXPECT_EQ(request_of("CrossTalk"), "01000000050000000100000003000000");
    EXPECT_EQ(request_of("NonLinear"), "01000000020000000100000000000000");
    EXPECT_EQ(tree.get(kPhy + "/SelfTestResult"), "4");

    fail(18, 9, sim::kFailed);
    EXPECT_EQ(tree.run(kPhy + "/SelfTest", {{"TestType", "CrossTalk"}, {"SourceCable", "PairA"}}), failed(216));
    EXPECT_EQ(tree.run(kPhy + "/SelfTest", {{"TestType", "Noise"}, {"SourceCable", "PairA"}}), failed(217));
}

TEST_F(Diagnostics, OnlyAZephrinsBaseTPortClearsItsCounters) {
    // Port 0 of the first adapter gets another kind of interface, so its refusal can be set
    // against port 1 of the same adapter, which succeeds.
    boot("full").adapter().port(0).state<sim::Phy>().interface_type = sim::Phy::kSfpPlus;
    start();
    EXPECT_EQ(tree.run("Tarvex0/PortDiscoveryAndConfiguration0/BaseT10G/ClearCounters"), failed(325));
    EXPECT_EQ(tree.run("Tarvex1/PortDiscoveryAndConfiguration0/BaseT10G/ClearCounters"), failed(325));
    EXPECT_EQ(tree.run(kPhy + "/ClearCounters"), succeeded());
    const sim::Request clearing = last_request(18, 8);
    EXPECT_EQ(clearing.version, 1U);
    EXPECT_EQ(sim::Image(clearing.payload.bytes(0, 16)).hex(), "01000000010000000000000000000000");
    EXPECT_EQ(adapter().port(1).state<sim::Phy>().statistics[19], 0U);

    fail(18, 8, sim::kFailed);
    EXPECT_EQ(tree.run(kPhy + "/ClearCounters"), returned(116, 116)) << "the firmware's refusal, as mapped";
}

struct HexDumps : SimulatedHost {
    // The kind stands in both the group's and the action's name, and it also decides the source:
    // NIC bytes come from the function's config file in sysfs, iSCSI bytes from firmware command
    // 72.
    Outcome config(const std::string& kind, const char* offset, const char* count) {
        return tree.run("Tarvex0/" + kind + "PhysicalHBA1/PCI/Dump" + kind + "PCIConfigRegion",
                        {{"RegisterOffset", offset}, {"Count", count}});
    }
};

TEST_F(HexDumps, ATransceiverPageIsFourLinesOfWords) {
    start("full");
    const auto page = [&](const std::string& controller, const char* address) {
        return tree.run(controller + "/PortDiscoveryAndConfiguration1/DumpTransceiverData", {{"WireAddress", address}});
    };
    const Outcome identity = page("Tarvex1", "a0");
    EXPECT_EQ(identity, succeeded(60));
    // Four lines of sixteen words of four bytes make the 256 bytes of a page. Each word is
    // followed by a blank.
    EXPECT_THAT(identity.message, testing::MatchesRegex("10070403 ([0-9a-f]{8} ){15}(\n([0-9a-f]{8} ){16}){3}"));
    EXPECT_EQ(last_request(1, 73).payload.u32(4), 1U);
    EXPECT_THAT(page("Tarvex1", "A2").message, testing::StartsWith("0000004b "));

    EXPECT_EQ(page("Tarvex0", "A0"), failed(191));
    fail(1, 73, sim::kFailed);
    EXPECT_EQ(page("Tarvex1", "A0"), failed(64));
}

TEST_F(HexDumps, ConfigurationSpaceIsShownAsFarAsItReaches) {
    boot("vx3").adapter().pci_domain = 2;
    publish();
    start();
    // A line holds 16 bytes, so 20 bytes break after the sixteenth. The first four are left out of
    // this text, which is matched against the end of the message.
    const std::string rest = "06 00 10 00 00 00 00 02 00 00 80 00 \n00 00 00 00 ";
    EXPECT_EQ(config("NIC", "0", "20"), succeeded(61));
    EXPECT_THAT(config("NIC", "0", "20").message, testing::EndsWith(rest));
    EXPECT_EQ(config("NIC", "0xC0", "3").message, "10 00 02 ");
    // Configuration space ends at 256, so 4 of the 64 bytes are left. A NIC dump that is cut short
    // has no blank at its end, while the iSCSI one below keeps it.
    EXPECT_EQ(config("NIC", "252", "64").message, "00 00 00 00");

    EXPECT_EQ(config("iSCSI", "010", "4"), succeeded(61));
    // The leading zero makes the offset octal, so "010" is 8, where PCI keeps the revision and
    // class code. Read as decimal 10, the text would begin with 80 01.
    EXPECT_EQ(config("iSCSI", "010", "4").message, "00 00 80 01 ");
    EXPECT_EQ(config("iSCSI", "252", "64").message, "00 00 00 00 ");
    // The low half is the offset 252 (0xFC) and the high half the count 64 (0x40). The count is
    // thus sent as given, and the answer is cut afterwards.
    EXPECT_EQ(last_request(1, 72).payload.u64(0), 0x40000000FCU);
    EXPECT_EQ(&last_request(1, 72).function(), &adapter().iscsi(1));
}

TEST_F(HexDumps, ARegionThatCannotBeReadIsRefused) {
    start("vx3");
    fail(1, 72, sim::kFailed);
    EXPECT_EQ(config("iSCSI", "0", "4"), failed(121));

    // As for a process that is not root.
    const std::string path = adapter().nic(1).pci_directory() + "/config";
    sim::write_file(path, sim::read_file(path).substr(0, 64));
    // The file now ends at 64, so offset 62 still yields two bytes, while offset 64 yields none
    // and is refused.
    EXPECT_EQ(config("NIC", "62", "4").message, "00 00");
    EXPECT_EQ(config("NIC", "64", "4"), failed(121));

    // The NIC's config file is found through the bus address that the driver reports. Without that
    // address even offset 0 cannot be read.
    patch_driver_report("*", [](sim::DriverReport& report) { report.bus_info.clear(); });
    EXPECT_EQ(config("NIC", "0", "4"), failed(121));
}

}  // namespace
}  // namespace voka::test
