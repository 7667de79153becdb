// What the session, boot, LUN and timeout paths write into the log when they fail.
#include "base/log.hpp"
#include "iscsi/sessions/fixture.hpp"

namespace voka::test {
namespace {

using testing::HasSubstr;
using testing::Not;

using SessionLog = InitiatorSessions;

// The cases share one session and one tree and run in the order listed, each on what the ones
// before it left behind. A new case belongs before the last, which takes away the handle of
// Session0.
TEST_F(SessionLog, EachFailureWritesItsOwnLineAtItsLevel) {
    sim::Session& session = start_logged_in();
    // The table expects INFO lines as well as errors, so the level is raised before any case runs.
    voka_debug_level = static_cast<int>(LogLevel::debug);
    const struct {
        const char* what;
        std::function<void()> provoke;
        std::vector<std::string> lines;  ///< each with the tag of its level
    } cases[] = {
        {"timeout size on a get",
         [&] {
             fail(kIscsi, kGetConfiguration, 3).once();
             tree.try_get(kTarget + "ETO");
         },
         {"ERROR:get_eto_prop: ioctl_get_sessionconfig_size failed.\n"}},
        {"timeout size on a set",
         [&] {
             // The same failure as in the case above, met while setting: the text differs, and a
             // second line comes from the caller.
             fail(kIscsi, kGetConfiguration, 3).once();
             tree.set(kTarget + "ETO", "40");
         },
         {"ERROR: ioctl_get_sessionconfig_size failed\n", "ERROR: set_eto_prop failed\n"}},
        {"timeout read",
         [&] {
             // A set asks for the configuration three times: its size, its contents, and a read
             // back after the write. Failing the second request therefore hits the read, and
             // failing the third, two cases below, hits the read back.
             fail(kIscsi, kGetConfiguration, 3).nth(2);
             tree.set(kTarget + "ETO", "40");
         },
         {"ERROR: ioctl_get_session_conf failed\n", "ERROR: set_eto_prop failed\n"}},
        {"timeout write",
         [&] {
             fail(kIscsi, kSetConfiguration, 3);
             tree.set(kTarget + "ETO", "40");
         },
         {"ERROR: ioctl_set_session_conf1 failed\n"}},
        {"timeout read back",
         [&] {
             fail(kIscsi, kGetConfiguration, 3).nth(3);
             tree.set(kTarget + "ETO", "40");
         },
         {"ERROR:get_eto_prop: ioctl_get_sessionconfig_size failed.\n", "ERROR: get_eto_prop1 failed\n"}},
        {"a mark that the firmware shows already",
         [&] {
             // The mark is set in the simulated firmware directly, so setting "True" finds it
             // already there.
             session.flags |= sim::Session::kBoot;
             tree.set(kSession + "iSCSIBoot", "True");
         },
         {"ERROR:VOKA_configure_boot_target:Given value is already configured.\n"}},
        {"a session record",
         [&] {
             // The expected line stops before the status number, so the case does not depend on
             // its value.
             fail(kIscsi, kGetSession, 3);
             tree.try_get(kSession + "SessionStatus");
         },
         {"ERROR:VOKA_get_session_params:ioctl_get_a_session failed with status = "}},
        {"a session list without a size",
         [&] {
             // The request is answered with a needed size of 0. That gives a warning rather than
             // an error, and the refresh still runs to its closing line.
             patch(kIscsi, 29, [](sim::Request& request) { request.needs(0); }).once();
             refresh_target();
         },
         {"Warning:session_buffer_size = 0\n", "INFO:Leaving group_Target\n"}},
        {"a LUN's identity",
         [&] {
             // Only one byte of the answer is changed. The log must show the LUN bytes, sampled
             // here by the first and the last of eight, as well as the error.
             patch(kIscsi, kPassThrough, [](sim::Request& request) { request.answer.put_u8(15, 2); });
             tree.run(kTarget + "LUN1/StdInquiry");
         },
         {"INFO:pScsiParams->request.lun[0] = 00\n", "INFO:pScsiParams->request.lun[7] = 00\n",
          "ERROR:Check condition recieved from tgt\n"}},
        {"a portal",
         [&] {
             // No port is passed, so the 3260 in the line is the default.
             tree.run(kTarget + "AddTargetPortal", {{"IPAddress", "192.0.2.11"}});
         },
         {"setup_portal:ip:port = 192.0.2.11:3260\n"}},
        {"a session without a handle",
         [&] {
             drop_handle(kTarget + "Session0");
             tree.try_get(kSession + "iSCSIBoot");
             tree.run(kTarget + "LUN1/StdInquiry");
         },
         {"INFO:handle_boot_session:Failed: Invalid session handle.\n", "ERROR:do_StdInquiry:pSessionInfo is NULL.\n"}},
    };
    for (const auto& each : cases) {
        // The log keeps growing over the cases, so its length is noted first and only the text
        // added after it is searched. A line left by an earlier case cannot satisfy a later one.
        const std::size_t before = log_text().size();
        each.provoke();
        // Some cases set up failures without a limit, so they are withdrawn here before the next
        // case runs.
        behave();
        const std::string written = log_text().substr(before);
        for (const std::string& line : each.lines) EXPECT_THAT(written, HasSubstr(line)) << each.what;
    }
    // A session's attributes are read without a word about its handle.
    EXPECT_THAT(log_text(), Not(HasSubstr("record_of")));
}

}  // namespace
}  // namespace voka::test
