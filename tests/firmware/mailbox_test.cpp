/*
 * Sends commands through Mailboxes of simulated functions and checks what the firmware received,
 * what came back and what was logged. The parameterised tests repeat one exchange for both
 * protocols on two hosts, while the plain ones boot a single host and provoke particular failures.
 * Answers and failures are set on the machine before a send, and the request history or the log is
 * read after it.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "base/log.hpp"
#include "firmware/controller.hpp"
#include "firmware/fixture.hpp"
#include "sim/machine/machine.hpp"

namespace voka::test {
namespace {

using testing::HasSubstr;
using testing::Not;

struct RouteCase {
    const char* name;
    const char* host;
    sim::Protocol protocol;
    sim::Route route;
    unsigned timeout;
};

void PrintTo(const RouteCase& route, std::ostream* stream) {
    *stream << route.name;
}

class EveryRoute : public Firmware, public testing::WithParamInterface<RouteCase> {
protected:
    void SetUp() override { boot(GetParam().host); }
    // The second function of the protocol, so that a route which falls back to the first one is
    // noticed.
    static sim::Function& function() { return *adapter().functions_of(GetParam().protocol).at(1); }
};

// On the inbox host both protocols go by the pci route, yet the timeout still follows the
// protocol: 30 for the NIC and 120 for iSCSI.
INSTANTIATE_TEST_SUITE_P(, EveryRoute,
                         testing::Values(RouteCase{"nic", "zephrin", sim::Protocol::nic, sim::Route::nic, 30},
                                         RouteCase{"iscsi", "zephrin", sim::Protocol::iscsi, sim::Route::iscsi, 120},
                                         RouteCase{"inbox_nic", "inbox", sim::Protocol::nic, sim::Route::pci, 30},
                                         RouteCase{"inbox_iscsi", "inbox", sim::Protocol::iscsi, sim::Route::pci,
                                                   120}));

TEST_P(EveryRoute, CarriesTheHeaderAndPayloadThereAndTheAnswerBack) {
    // Answering with the payload reversed tells a real answer from a buffer that was left as it
    // was sent.
    replace(1, 164, [](sim::Request& request) {
        const sim::Bytes& asked = request.payload.bytes();
        request.answer = sim::Image(sim::Bytes(asked.rbegin(), asked.rend()));
    });
    Mailbox way = mailbox(function());
    // Port, domain and pf_number get three different values, so that header fields that were mixed
    // up would show in the comparison below.
    way.port = 1;
    way.domain = 2;
    way.pf_number = 0x103;

    // An empty payload, one whose length is no multiple of four, and the largest one allowed. The
    // bytes count up from 1 and wrap after 255.
    for (const std::size_t size : {std::size_t{0}, std::size_t{555}, kMaxPayloadSize}) {
        sim::Bytes sent(size);
        std::iota(sent.begin(), sent.end(), 1);
        sim::Bytes payload = sent;
        ASSERT_EQ(ioctl_get_profile_config(way, std::span(payload)), kSuccess);
        EXPECT_EQ(payload, sim::Bytes(sent.rbegin(), sent.rend()));

        const sim::Request request = last_request(1, 164);
        // Addresses are compared, since another function could have equal contents.
        EXPECT_EQ(&request.function(), &function());
        EXPECT_EQ(request.route, GetParam().route);
        EXPECT_EQ(std::tie(request.version, request.port_number, request.domain, request.pf_number, request.timeout),
                  std::tuple(1U, 1U, 2U, 0x103U, GetParam().timeout));
        EXPECT_EQ(request.payload.bytes(), sent);
    }
    EXPECT_THAT(tool_runs(), testing::IsEmpty());
}

TEST_P(EveryRoute, ReadsTheControllerAttributes) {
    adapter().serial = std::string(32, 'S');
    MGMT_CONTROLLER_ATTRIBUTES attributes;
    ASSERT_EQ(VOKA_get_cntr_attribs(mailbox(function()), attributes), kSuccess);
    EXPECT_EQ(text_of(attributes.hba_attribs.controller_serial_number), adapter().serial);
    EXPECT_EQ(text_of(attributes.hba_attribs.firmware_version_string), adapter().firmware_version);
    EXPECT_EQ(attributes.hba_attribs.phy_port, 1);
    EXPECT_EQ(attributes.pci_device_id, function().device_id());
    EXPECT_EQ(attributes.pci_function_number, function().pci_function());

    // attributes still holds the first call's answer, so the zeros checked below prove that a
    // refusal clears it. The firmware's 66 appears as kFailed, with 109 as the last status.
    patch(1, 32, [](sim::Request& request) { request.fail(66); });
    EXPECT_EQ(VOKA_get_cntr_attribs(mailbox(function()), attributes), kFailed);
    EXPECT_EQ(last_status_code(), 109);
    EXPECT_TRUE(all_zero(bytes_of(attributes)));
}

TEST_P(EveryRoute, AFailedDriverCallIsNoFirmwareStatus) {
    const Mailbox way = mailbox(function());
    for (const int error : {ENODEV, EIO}) {
        fail_driver_call(error).once();
        // The NIC timeout, 30, would read as "done, reboot required" for this very command.
        EXPECT_EQ(ioctl_set_factory_profile_config.send(way), kFailed);
    }
}

TEST_F(Firmware, AFailedDriverCallCountsOnlyForARefusalThatItWrote) {
    boot("vx3");
    for (const Mailbox& way : {nic(), iscsi()}) {
        // Both driver calls fail with EINVAL and differ only in the status left in the header. 66
        // is taken as the firmware's refusal, but a 0 beside a failed call must not pass for
        // success.
        sim::model().fail_driver_call(EINVAL, 66, 0).once();
        EXPECT_EQ(ioctl_get_beacon_state.send(way), VOKA_STATUS_NOT_SUPPORTED);
        sim::model().fail_driver_call(EINVAL, 0, 0).once();
        EXPECT_EQ(ioctl_get_beacon_state.send(way), kFailed);
    }
}

TEST_F(Firmware, StatusZeroIsSuccessWhateverTheAdditionalStatus) {
    boot("vx3");
    fail(1, 70, 0, 23);
    EXPECT_EQ(ioctl_get_beacon_state.send(nic()), kSuccess);
    EXPECT_EQ(last_status_code(), 0);
}

TEST_F(Firmware, TwoCommandsHaveTimeoutsOfTheirOwn) {
    boot("vx3");
    accept(ioctl_loop_back_test);
    accept(ioctl_release_dhcp);
    EXPECT_EQ(ioctl_loop_back_test.send(nic()), kSuccess);
    EXPECT_EQ(ioctl_release_dhcp.send(iscsi()), kSuccess);
    // Neither value is the 30 or 120 that EveryRoute sees for these protocols, so a command's own
    // timeout takes the place of the usual one.
    EXPECT_EQ(last_request(11, 18).timeout, 11U);
    EXPECT_EQ(last_request(2, 18).timeout, 20U);
}

TEST_F(Firmware, WhatCannotBeAddressedOrCarriedIsNotSent) {
    boot("vx3");
    Buffer oversized(kMaxPayloadSize + 1);

    EXPECT_EQ(ioctl_get_vpd_data(nic(), std::span(oversized)), kFailed);
    // 4 is simply too high, while 256 would turn into the valid port 0 if it were cut to eight
    // bits.
    for (const unsigned port : {4U, 256U}) {
        Mailbox missing_port = nic();
        missing_port.port = port;
        EXPECT_EQ(ioctl_get_beacon_state.send(missing_port), kFailed);
    }
    sim::make_directories("/var/opt/quenmar/voka/logs");
    open_log();
    // At this level a command that is issued leaves VOKA_IssueIOCTL lines, as the next test shows,
    // so their absence means that the empty Mailbox was turned away earlier.
    voka_debug_level = static_cast<int>(LogLevel::debug);
    EXPECT_EQ(ioctl_get_beacon_state.send(Mailbox{}), kFailed);
    EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("VOKA_IssueIOCTL"))) << "no function, no route";
    // These Mailboxes are complete, yet get_pcie_info through a NIC and set_mac through an iSCSI
    // function fail without a request.
    EXPECT_EQ(ioctl_get_pcie_info.send(nic()), kFailed);
    EXPECT_EQ(ioctl_set_mac.send(iscsi()), kFailed);
    EXPECT_THAT(requests(), testing::IsEmpty());
}

TEST_F(Firmware, ARefusalIsLoggedByTheWayThatTheCommandTook) {
    boot("vx3");
    sim::make_directories("/var/opt/quenmar/voka/logs");
    open_log();
    // Returns just what one send wrote, because the log file is emptied first. behave() follows
    // the send, so that a failure set for one case does not reach into the next.
    const auto logged = [&](const std::function<void()>& send) {
        sim::write_file("/var/opt/quenmar/voka/logs/voka2d.log", "");
        send();
        behave();
        return log_text();
    };
    std::size_t needed = 0;
    const std::string common = logged([&] {
        fail(1, 70, 2, 5);
        ioctl_get_beacon_state.send(nic());
    });
    EXPECT_THAT(common, HasSubstr("ERROR:VOKA_prepare_mailbox_cmd:The IOCTL with opcode:0x46 subsystem:0x1 failed with "
                                  "status 0x2\n"));
    EXPECT_THAT(common, HasSubstr("ERROR:VOKA_prepare_mailbox_cmd:actual response length is "));
    EXPECT_THAT(common, HasSubstr("ERROR:VOKA_prepare_mailbox_cmd:additional status is:0x5\n"));

    const std::string link_down = logged([&] {
        // The status is 2 as before, but with additional status 23 in place of 5 the refusal is
        // not logged as a failed IOCTL.
        fail(1, 70, 2, 23);
        ioctl_get_beacon_state.send(nic());
    });
    EXPECT_THAT(link_down, Not(HasSubstr("IOCTL with opcode")));

    const std::string size = logged([&] {
        // A size query logs under its own name and with other spacing. The numbers appear in
        // hexadecimal: opcode 29 as 0x1d and additional status 30 as 0x1e.
        fail(6, 29, 1, 30);
        ioctl_get_activesessionidbuffersize(iscsi(), needed);
    });
    EXPECT_THAT(size, HasSubstr("ERROR:VOKA_get_mailbox_cmd_size: The IOCTL with opcode: 0x1d subsystem: 0x6 failed "
                                "with status 0x1\n"));
    EXPECT_THAT(size, HasSubstr("ERROR:VOKA_get_mailbox_cmd_size: Additional status 0x1e\n"));
    EXPECT_THAT(size, Not(HasSubstr("VOKA_prepare_mailbox_cmd")));

    voka_debug_level = static_cast<int>(LogLevel::debug);
    const std::string traced = logged([&] { ioctl_get_beacon_state.send(nic()); });
    EXPECT_THAT(traced, HasSubstr("INFO:VOKA_prepare_mailbox_cmd:oshandle is "));
    EXPECT_THAT(traced, HasSubstr("VOKA_IssueIOCTL:before getting OsHandle="));
    EXPECT_THAT(traced, HasSubstr("VOKA_IssueIOCTL:IOCTL HEADER DUMP\n"));
    EXPECT_THAT(traced, HasSubstr("VOKA_IssueIOCTL:voka_glob.pf_number = 0x0\n"));
    EXPECT_THAT(traced, HasSubstr("VOKA_IssueIOCTL:ifrq.ifr_name = " + adapter().nic().interface + "\n"));
}

TEST_F(Firmware, ASizeQueryGivesTheWholeLengthOrFails) {
    boot("vx3");
    // The firmware answers that it needs this many bytes, which the query must turn into success
    // and a length.
    const auto ask = [&](std::size_t length) {
        replace(6, 29, [length](sim::Request& request) { request.needs(length); }).once();
        std::size_t needed = 0;
        const Status status = ioctl_get_activesessionidbuffersize(iscsi(), needed);
        return std::pair<int, int>(status, needed);
    };
    EXPECT_EQ(ask(12), std::pair(0, 12));
    EXPECT_EQ(ask(65519), std::pair(0, 65519));
    // Cut to sixteen bits, 65556 would read as 20, a believable size. The query has to fail and
    // leave needed at 0 instead.
    EXPECT_EQ(ask(65536 + 20), std::pair(1, 0));
    // A refusal that names no needed length comes back as its own status.
    fail(6, 29, 1, 30);
    std::size_t needed = 0;
    EXPECT_EQ(ioctl_get_activesessionidbuffersize(iscsi(), needed), VOKA_STATUS_INVALID_OPCODE);
}

}  // namespace
}  // namespace voka::test
