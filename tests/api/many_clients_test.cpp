// Eight processes at once on two adapters. Each changes values that are its own, but that share a firmware record or a
// saved file with the others' values: without the locks, somebody's change is overwritten.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <list>

#include "support/simulated_host.hpp"

namespace voka::test {
namespace {

constexpr int kClients = 8;
// Rounds are numbered 0 to 7, so the last one writes the value at index 1, and that is what the
// test looks for after the clients are gone.
constexpr int kRounds = 8;

struct Setting {
    std::string path;
    std::array<std::string, 2> values;

    // Successive rounds write different values, so a change lost to another client shows up as the
    // value of the round before.
    const std::string& value_in(int round) const { return values.at(round % 2); }
};

// The number fixes the adapter, the port and the half of the settings. Client 5 works on Tarvex1,
// port 0, where client 1 holds the other half.
struct Client {
    explicit Client(int client)
        : number(client),
          adapter("Tarvex" + std::to_string(client % 2) + "/"),
          port(std::to_string(client / 2 % 2)),
          initiator(adapter + "iSCSIPhysicalHBA" + port + "/LogicalHBA0/") {}

    /// Two clients share each port.
    std::vector<Setting> settings() const {
        const bool is_first = number < kClients / 2;
        return {
            {adapter + "PortDiscoveryAndConfiguration" + port + (is_first ? "/TxFlowControl" : "/RxFlowControl"),
             {"Disabled", "Enabled"}},
            {adapter + "ProfileManagement/ConfiguredProfile/Port" + port + (is_first ? "/Function0" : "/Function2") +
                 "/SRIOVState",
             {"Disabled", "Enabled"}},
            {initiator + "InitiatorLoginOptions/" + (is_first ? "HeaderDigest" : "DataDigest"), {"None", "CRC32C"}},
        };
    }
    // No address is used twice: the last byte runs from 1 for client 0 in round 0 to 1 + 7 * 8 + 7
    // = 64 for client 7 in round 7.
    std::string portal_in(int round) const { return "192.0.2." + std::to_string(1 + number * kRounds + round); }

    // Members are initialised in the order they are declared. The initiator path is built from
    // adapter and port, so it has to stay below them.
    int number;
    std::string adapter;
    std::string port;
    std::string initiator;
};

/// On a crowded machine a client may wait for its turn for longer than a call does.
template <class Call>
Outcome patiently(const Call& call) {
    Outcome outcome = call();
    // At most 20 calls are made, and only a busy adapter leads to another. If it is still busy
    // after the last one, the caller gets that outcome and its check fails.
    for (int tries = 1; outcome.result == VOKA_STATUS_ADAPTER_BUSY && tries < 20; ++tries) outcome = call();
    return outcome;
}

class ManyClients : public SimulatedHost, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        sim::Adapter& second = boot(GetParam()).add_adapter(sim::Chip::zephrin);
        // The second adapter gets the same protocols on the same ports as the first, because odd
        // clients use the same paths under Tarvex1.
        for (const sim::Function& function : adapter(0).functions) {
            second.add_function(function.protocol, function.port_number);
        }
        start();
    }

    void expect_values(const Client& client, int round) const {
        for (const Setting& setting : client.settings()) {
            const Outcome got = patiently([&] { return tree.try_get(setting.path); });
            EXPECT_EQ(got.result, 0) << setting.path;
            EXPECT_EQ(got.value, setting.value_in(round)) << setting.path << " in round " << round;
        }
    }

    void work(const Client& client) const {
        for (int round = 0; round < kRounds; ++round) {
            for (const Setting& setting : client.settings()) {
                const Outcome set = patiently([&] { return tree.set(setting.path, setting.value_in(round)); });
                ASSERT_EQ(set.result, 0) << setting.path << ": " << set;
            }
            const Outcome added = patiently([&] {
                return tree.run(client.initiator + "Discovery/AddSendTargetPortal",
                                {{"IPAddress", client.portal_in(round)}, {"PortNumber", "3260"}});
            });
            ASSERT_EQ(added, succeeded());
            // The values are read back while the other clients are still writing, so an
            // overwritten change is reported with the round it happened in.
            expect_values(client, round);
        }
    }

    static long line_count(const std::string& file) {
        return std::ranges::count(sim::read_file("/etc/opt/voka/" + file), '\n');
    }
};

// Two exchanges at once on one mailbox are a violation, for which the fixture fails the test.
TEST_P(ManyClients, LoseNoChangeAndTakeTurnsAtTheMailbox) {
    const long profile_lines = line_count("config_prof.txt");
    {
        // The block destroys the list, and every client in it, before the final values and files
        // are read.
        std::list<SecondClient> processes;
        // The number is captured by copy, since the loop goes on to change it.
        for (int number = 0; number < kClients; ++number) processes.emplace_back([=, this] { work(Client(number)); });
    }

    for (int number = 0; number < kClients; ++number) expect_values(Client(number), kRounds - 1);
    EXPECT_EQ(line_count("config_prof.txt"), profile_lines);
    // One line for each initiator, 2 adapters times 2 ports: the two clients of a port set their
    // digests in the same line.
    EXPECT_EQ(line_count("intr_logopts.txt"), 4);
    // Portals are added and not replaced, so 8 clients with 8 rounds each leave 64 lines.
    EXPECT_EQ(line_count("savestp.txt"), kClients * kRounds);

    const auto by_configuration_space = [](const sim::Request& one) { return one.route == sim::Route::pci; };
    // The comparison works both ways: "inbox" must use configuration space for all its requests,
    // and the other host must have at least one that went another way.
    EXPECT_EQ(std::ranges::all_of(requests(), by_configuration_space), host().name == "inbox");
}

INSTANTIATE_TEST_SUITE_P(, ManyClients, testing::Values("zephrin", "inbox"),
                         [](const auto& host) { return std::string(host.param); });

}  // namespace
}  // namespace voka::test
