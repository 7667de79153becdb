// The exported login that falls back. Its settings are the caller's own properties, so the tree is built by hand.
#include <memory>

#include "iscsi/sessions/fixture.hpp"
#include "tree/constructors.hpp"
#include "tree/values.hpp"
#include "voka/backend_api.h"

namespace voka::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// A row that only has to exist with a starting value. The tests below still write some of these
// rows through set_prop_val, so read_only does not stop the test itself from changing them.
constexpr Descriptor fixed(std::string_view name, std::string_view value = "") {
    return read_only(name, text(0, 255), value, "");
}

/// The target's ETO, which a test may have refused as the library's handler refuses it for a session without handle.
bool eto_refused = false;
// The refusal returns before value is touched, so a reader gets only the status. With the flag
// down, the row behaves as an ordinary stored property and gives its "20".
Status handle_eto(Node& property, Value& value, Operation operation) {
    if (eto_refused) return fail(VOKA_STATUS_NO_SESSION_HANDLE);
    return handle_internal_property(property, value, operation);
}

// TargetCHAPName and TargetSecret match the "host" and "twelve-chars" that the tests below give
// disk0 as its incoming policy. An attempt with CHAP is accepted only while the two places agree,
// so change them together.
constexpr Descriptor kAuthentication[] = {fixed("CHAPParam"), fixed("AuthenticationMethod", "One-Way CHAP"),
                                          fixed("TargetCHAPName", "host"), fixed("TargetSecret", "twelve-chars")};
// HeaderParam and DataParam start empty, as CHAPParam does above. log_in fills all three before
// each call, so no test depends on their starting values.
constexpr Descriptor kSettings[] = {fixed("HeaderParam"), fixed("DataParam"), fixed("HeaderDigest", "CRC32C"),
                                    fixed("DataDigest", "None"), group("Authentication", "", kAuthentication)};
constexpr Descriptor kTargetRows[] = {fixed("TargetISCSIName", "iqn.2000-01.test:disk0"), fixed("TargetType", "Static"),
                                      read_only("ETO", text(0, 255), "20", "", handle_eto),
                                      group("TargetLoginOptions", "", kSettings)};
// The types are declared from the leaf upwards because each level names the row array of the one
// below it, which must already be a constant by then.
constexpr Descriptor kTargetType = group_type("Target", 1, "", kTargetRows);
constexpr Descriptor kNames[] = {fixed("InitiatoriSCSIName", "iqn.host"), fixed("InitiatorAlias")};
constexpr Descriptor kLhbaRows[] = {group("InitiatoriSCSIName", "", kNames), holds(kTargetType)};
constexpr Descriptor kLhbaType = group_type("LogicalHBA", 1, "", kLhbaRows);
constexpr Descriptor kFunctionRows[] = {fixed("PortNumber", "0"), holds(kLhbaType)};
constexpr Descriptor kFunctionType = group_type("iSCSIPhysicalHBA", 1, "", kFunctionRows);
constexpr Descriptor kAdapterRows[] = {holds(kFunctionType)};
constexpr Descriptor kAdapterType = group_type("Tarvex", 1, "", kAdapterRows);
constexpr Descriptor kRootRows[] = {holds(kAdapterType)};
constexpr Descriptor kRoot = group("ROOT", "", kRootRows);

constexpr int kDiscoveryKind = 0;
constexpr int kNormalKind = 1;

class FallbackLogin : public InitiatorSessions {
protected:
    // The tree that start leaves is cleared and replaced by the hand-built one. Each level is then
    // instantiated from its parent, root first. The function's handle is filled in before the
    // nodes below it are made. settings_ points into this tree and is good only until the tree is
    // cleared again.
    void SetUp() override {
        start("vx3");
        voka::tree().clear();
        voka::tree().plant(kRoot);
        Node* function = initialize_iSCSIPhysicalHBA(*initialize_Tarvex(*voka::tree().root()));
        function->handle() = {.vx_port_number = 1, .driver = DriverType::iscsi};
        settings_ = &subgroup(*initialize_Target(*initialize_LogicalHBA(*function)), "TargetLoginOptions");
    }

    // Writes the three preferences into the settings group, builds a fresh request and makes the
    // exported call. The request lives in the member exchange because the call writes its result
    // back there, where a test can read the session's handle. History is cleared just before the
    // call, so attempts() and sent() see this login alone.
    int log_in(int kind, const char* chap, const char* header, const char* data) {
        set_prop_val(*settings_, "Authentication/CHAPParam", chap);
        set_prop_val(*settings_, "HeaderParam", header);
        set_prop_val(*settings_, "DataParam", data);
        sim::Image request(VOKA_LOGIN_REQUEST_SIZE);
        request.put_text(0, 224, kDisk0);
        sim::Portal{}.put(request, 224, 248);
        request.put_u32(508, 0x41);
        request.put_text(1128, 224, "iqn.host");
        exchange = request.bytes();
        char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {"192.0.2.10", "3260"};
        clear_history();
        return VOKA_esx_login(settings_, settings_, exchange.data(), params, initiator_name, session_found, kind);
    }

    /// CHAP, header digest and data digest of each login sent.
    std::vector<std::string> attempts() const {
        // Each string is read from the bytes sent, so "110" is a login with CHAP and header digest
        // but without data digest.
        std::vector<std::string> found;
        for (const sim::Request& request : requests(kIscsi, kLogin)) {
            const sim::Image& sent = request.payload;
            found.push_back(sim::printed("%d%d%d", sent.u8(568), sent.u8(549), sent.u8(550)));
        }
        return found;
    }

    int session_found = 0;
    const char* initiator_name = "iqn.host";
    sim::Bytes exchange;

private:
    Node* settings_ = nullptr;
};

TEST_F(FallbackLogin, TriesEachCombinationInOrder) {
    // These credentials differ from the ones in the settings group, so even the attempts with CHAP
    // are refused and the whole list of combinations is walked to its end.
    storage().discovery.incoming = {"somebody", "another-secret"};
    EXPECT_EQ(outcome_of(log_in(kDiscoveryKind, "Preferred", "Preferred", "Discouraged")), failed(25));
    // CHAP changes slowest: both header choices are tried with it before it is given up.
    // "Preferred" starts at 1 and falls to 0.
    EXPECT_THAT(attempts(), ElementsAre("110", "100", "010", "000"));
    EXPECT_EQ(last_request(kIscsi, kLogin).payload.u16(524), 3);
    // The request went in with 0x41 and the last attempt carries 0x51, so the call adds 0x10 and
    // keeps the bits it was given.
    EXPECT_EQ(last_request(kIscsi, kLogin).payload.u32(508), 0x51U);

    log_in(kDiscoveryKind, "Discouraged", "Required", "Required");
    // "Discouraged" runs the other way, 0 before 1, while "Required" holds both digests at 1
    // throughout.
    EXPECT_THAT(attempts(), ElementsAre("011", "111"));
    // An unknown preference word, and below it an unknown kind, return 1 before any login is sent.
    EXPECT_EQ(log_in(kDiscoveryKind, "Sometimes", "Preferred", "Preferred"), 1);
    EXPECT_THAT(attempts(), IsEmpty());
    EXPECT_EQ(log_in(2, "Required", "Preferred", "Preferred"), 1);
    EXPECT_THAT(attempts(), IsEmpty());
    // An initiator name is read no further than a value reaches.
    const auto unterminated = std::make_unique<char[]>(300);
    // All 300 characters are overwritten, so no terminator is left in the buffer and a search
    // without a bound would run past its end.
    std::fill_n(unterminated.get(), 300, 'x');
    initiator_name = unterminated.get();
    EXPECT_EQ(log_in(kDiscoveryKind, "Preferred", "Preferred", "Preferred"), 1);
    EXPECT_THAT(attempts(), IsEmpty());
    initiator_name = "iqn.host";

    // This failure is not one that falls back. It would hit every login, yet just one is sent,
    // although "Preferred" leaves other combinations to try.
    fail(kIscsi, kLogin, 1, 19);
    EXPECT_EQ(log_in(kDiscoveryKind, "Preferred", "Preferred", "Preferred"), 32);
    EXPECT_THAT(attempts(), SizeIs(1));
}

TEST_F(FallbackLogin, ThePersistentLoginFollowsTheAttempts) {
    // With CHAP credentials and no digests allowed, "100" is the one combination disk0 accepts.
    // The first call may try only "110", so it ends refused.
    disk0().policy = {.incoming = {"host", "twelve-chars"}, .digests = false};
    EXPECT_EQ(outcome_of(log_in(kNormalKind, "Required", "Required", "Prohibited")), returned(243, 243));
    // Only the first login fails here. Had the call gone on, its second attempt, "100", would have
    // been accepted, so the empty session list shows that it stopped.
    fail(kIscsi, kLogin, 1, 46).once();
    EXPECT_EQ(outcome_of(log_in(kNormalKind, "Preferred", "Preferred", "Prohibited")), failed(237));
    EXPECT_THAT(initiator().sessions, IsEmpty());

    EXPECT_EQ(log_in(kNormalKind, "Discouraged", "Preferred", "Prohibited"), 0);
    EXPECT_THAT(attempts(), ElementsAre("010", "000", "110", "100"));
    // One persistent request goes out for each of the four attempts, the refused ones included,
    // yet a single session remains.
    EXPECT_EQ(sent(kAddPersistent), 4U);
    ASSERT_THAT(initiator().sessions, SizeIs(1));
    EXPECT_TRUE(initiator().sessions.front().is_persistent());
    EXPECT_EQ(sim::Image(exchange).u32(0), initiator().sessions.front().handle);
    // The compared bytes take in the digest and CHAP bytes that attempts() reads, so the
    // persistent login must carry the options of the attempt that succeeded.
    EXPECT_EQ(last_request(kIscsi, kAddPersistent).payload.bytes(528, 600),
              last_request(kIscsi, kLogin).payload.bytes(528, 600));
}

TEST_F(FallbackLogin, AnEtoThatCannotBeReadLeavesNoStatusBehindALoginThatSucceeds) {
    disk0().policy = {.incoming = {"host", "twelve-chars"}, .digests = false};
    eto_refused = true;
    const Outcome outcome = outcome_of(log_in(kNormalKind, "Discouraged", "Preferred", "Prohibited"));
    // The flag outlives the test, so it is lowered as soon as the call returns and before anything
    // is checked.
    eto_refused = false;
    EXPECT_EQ(outcome, succeeded());
    EXPECT_THAT(attempts(), ElementsAre("010", "000", "110", "100")) << "each refused attempt read the ETO";
}

TEST_F(FallbackLogin, AFoundSessionIsMadePersistentWithTheOptionsThatWereAccepted) {
    disk0().policy.incoming = {"host", "twelve-chars"};
    // The call is told that a session already exists. Attempts still run: "000" is refused for
    // want of CHAP, then "100" is accepted.
    session_found = 1;
    EXPECT_EQ(log_in(kNormalKind, "Discouraged", "Prohibited", "Prohibited"), 0);
    EXPECT_THAT(attempts(), ElementsAre("000", "100"));
    EXPECT_EQ(last_request(kIscsi, kAddPersistent).payload.bytes(528, 600),
              last_request(kIscsi, kLogin).payload.bytes(528, 600));
}

}  // namespace
}  // namespace voka::test
