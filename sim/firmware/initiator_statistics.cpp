// The initiator's counters and attributes: fixed figures, but for what follows from its sessions.

#include <algorithm>
#include <utility>

#include "sim/firmware/initiator.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr unsigned kSessionClosed = 18;
constexpr std::size_t kNameWidth = 224;
constexpr char kLastToFail[] = "iqn.2000-01.test:retired";

void get_node_attributes(Request& request) {
    Image& answer = request.answer;
    answer.put_u32(0, 1);   // nodes
    answer.put_u16(12, 2);  // the initiator's role
    answer.put_u16(14, 1);  // portals
    answer.put_text(16, kNameWidth, request.function().state<Initiator>().name);
    answer.put_u32(724, 1);  // active
    answer.put_u8(728, 2);   // the initiator's role
    answer.put_u8(729, 6);   // TCP
    // Counts from 1, so port number 0 is reported as 1.
    answer.put_u16(732, 1 + request.function().port_number);
}

void get_instance_statistics(Request& request) {
    Image& answer = request.answer;
    answer.put_u32(0, 1);
    answer.put_u32(4, 1);
    // The one live figure in this answer; it includes open discovery sessions.
    answer.put_u32(8, std::ranges::count_if(request.function().state<Initiator>().sessions, &Session::is_open));
    // Change this together with the three counts: 2 + 4 + 3 = 9.
    answer.put_u32(12, 9);  // failures, the sum of the three kinds below
    answer.put_u32(16, 2);  // the last was a timeout
    answer.put_text(20, kNameWidth, kLastToFail);
    answer.put_u32(244, 2);
    answer.put_u32(248, 4);
    answer.put_u32(252, 3);
}

void get_login_statistics(Request& request) {
    Image& answer = request.answer;
    answer.put_text(0, kNameWidth, request.function().state<Initiator>().name);
    answer.put_u32(224, 10);
    answer.put_u32(228, 86400);
    answer.put_u32(232, 5);  // the last failed to authenticate
    answer.put_text(236, kNameWidth, kLastToFail);
    answer.put_u8(467, 1);
    answer.put_bytes(468, Bytes{192, 0, 2, 11});
    // Accepted; refused otherwise; redirected; unauthorised; unauthenticated; not negotiated; two kinds of logout.
    std::size_t offset = 488;
    // The exchange yields the current offset and moves on by 4. Eight counts from 488 end at 520,
    // the size of the command.
    for (const unsigned count : {25, 1, 6, 2, 3, 4, 17, 7}) answer.put_u32(std::exchange(offset, offset + 4), count);
}

// Answers with one record for each handle in the request, in the request's order, so a handle
// given twice is reported twice.
void get_session_attributes(Request& request) {
    if (request.payload.u32(0) != 0xA1B2C3D4) return request.fail(kIllegalField);
    const std::uint32_t count = request.payload.u32(4);
    Image& answer = request.answer;
    answer.put_u32(4, count);
    for (std::size_t i = 0; i < count; ++i) {
        const Session* session = request.function().state<Initiator>().find(request.payload.u32(8 + 4 * i));
        // One unknown handle fails the whole request, even after earlier records have been filled.
        if (session == nullptr) return request.fail(kFailed, kSessionClosed);
        // Null when the storage has no such target, for instance for a persistent login to one
        // that is gone; the alias is then empty.
        const ScsiTarget* target = request.host().state<Storage>().find(session->target_name);
        // Records follow an 8-byte head: the first takes bytes 8 to 1283, which is why the command
        // needs at least 1284, and the second starts at 1284.
        const std::size_t offset = 8 + 1276 * i;
        // Cleared first because a session that is not open skips the counters below, which must
        // then read as zero.
        answer.fill(offset, 1276, 0);
        answer.put_u32(offset, session->handle);
        answer.put_u32(offset + 4, 2);  // outbound
        answer.put_text(offset + 40, 32, target != nullptr ? target->alias : "");
        if (!session->is_open()) continue;
        // Derived from the handle so that sessions can be told apart: handle 0x101, or 257, gives
        // 1257 here and 1256 in the next field.
        answer.put_u32(offset + 72, 1000 + session->handle);
        answer.put_u32(offset + 76, 999 + session->handle);
        answer.put_u64(offset + 80, 6'000'000'000);
        answer.put_u64(offset + 88, 7'000'000'000);
        answer.put_u32(offset + 96, 1);
        answer.put_u32(offset + 100, 2);
    }
}

const Commands kCommands{
    {2, 30, 0, exactly(760), get_node_attributes},
    {6, 46, 0, exactly(264), get_instance_statistics},
    {6, 47, 0, exactly(520), get_login_statistics},
    {6, 48, 0, at_least(1284), get_session_attributes},
};

}  // namespace
}  // namespace voka::sim
