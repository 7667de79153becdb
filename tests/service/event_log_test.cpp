#include <gmock/gmock.h>

#include "sim/firmware/logs.hpp"
#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

class EventLog : public SimulatedHost {
protected:
    static sim::EventLog& log() { return adapter().state<sim::EventLog>(); }
    std::string entry(std::size_t number, const std::string& name) {
        return tree.get("Tarvex0/EventLog/EventLogEntry" + std::to_string(number) + '/' + name);
    }
    std::size_t length() { return tree.instances("Tarvex0/EventLog/EventLogEntry").size(); }
    Outcome refresh() { return tree.run("Tarvex0/EventLog/RefreshEventLog"); }
    Outcome clear() { return tree.run("Tarvex0/EventLog/ClearEventLog"); }
};

TEST_F(EventLog, TheStartDescribesEachEvent) {
    const struct {
        sim::EventLog::Event event;
        std::string severity, description;
    } cases[] = {
        {{7, 2, {1, 2, 3, 4, 31}, "", 0xFFFFFFFE},
         "Error",
         "Ioctl failed: page code:1, subsystem:2, IRB:3, status:4, addnl status:1f"},
        {{40, 0, {1}}, "Informational", "Ethernet link is down on Port :1"},
        {{65, 1, {0xAB, 0xFFFFFFFF}}, "Warning", "TarvexSec: AH inbound [000000ab] | outbound [ffffffff]"},
        {{94, 3, {}, "own"}, "Fatal", "TarvexSec: Could not start certificate request operation"},
        {{95, 3, {}, "%s%n"}, "Fatal", "%s%n"},
        {{96, 3, {}, std::string(48, 'x')}, "Fatal", std::string(48, 'x')},
        {{7, 4}, "INVALID SEVERITY LEVEL!", "INVALID Description!!"},
    };
    boot("zephrin");
    log().events.clear();
    for (const auto& shown : cases) log().events.push_back(shown.event);
    start();

    ASSERT_EQ(length(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(entry(i, "ErrorCode"), std::to_string(cases[i].event.code));
        EXPECT_EQ(entry(i, "SequenceNumber"), std::to_string(i + 1));
        EXPECT_EQ(entry(i, "Severity"), cases[i].severity);
        EXPECT_EQ(entry(i, "Description"), cases[i].description);
    }
    EXPECT_EQ(entry(0, "TimeStamp"), "-2");
    EXPECT_THAT(requests(), testing::IsEmpty());
}

TEST_F(EventLog, ALongLogTakesASecondRead) {
    start("vx3");
    const struct {
        std::size_t events, reads;
        Outcome outcome;
    } cases[] = {{1023, 1, succeeded()}, {1024, 2, succeeded()}, {1025, 2, failed(112)}, {3000, 2, failed(112)}};
    for (const auto& long_log : cases) {
        clear_history();
        log().set_length(long_log.events);
        EXPECT_EQ(refresh(), long_log.outcome);
        EXPECT_EQ(requests().size(), long_log.reads);
        ASSERT_EQ(length(), std::min<std::size_t>(long_log.events, 1024));
        EXPECT_EQ(entry(length() - 1, "SequenceNumber"), std::to_string(length()));
    }
}

TEST_F(EventLog, FailuresAreReported) {
    start("zephrin");
    fail(2, 62, sim::kFailed, sim::kInvalidOpcode);
    EXPECT_EQ(clear(), returned(VOKA_STATUS_INVALID_OPCODE, 113));
    EXPECT_EQ(length(), 4U);
    fail(2, 63, sim::kFailed);
    EXPECT_EQ(refresh(), failed(112));
    EXPECT_EQ(length(), 0U);

    behave();
    patch(2, 63, [](sim::Request& request) { request.answer.put_u32(4, 1024); });
    EXPECT_EQ(refresh(), failed(112));
    EXPECT_EQ(length(), 0U);
}

TEST_F(EventLog, ClearingEmptiesTheFirmwaresLogAndTheGroup) {
    start("zephrin");
    EXPECT_EQ(clear(), succeeded());
    EXPECT_TRUE(log().events.empty());
    EXPECT_EQ(length(), 0U);
}

TEST_F(EventLog, APellionHasNone) {
    boot("pellion");
    ASSERT_EQ(try_start().result, 0);
    EXPECT_EQ(refresh(), failed(259));
    EXPECT_EQ(clear(), failed(259));
    EXPECT_EQ(requests(2, 62).size() + requests(2, 63).size() + requests(1, 125).size(), 0U);
}

TEST_F(EventLog, AVirtualMachineMayNotRefreshIt) {
    start("vm");
    EXPECT_EQ(refresh(), failed(256));
}

}  // namespace
}  // namespace voka::test
