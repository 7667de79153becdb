// The iSCSI name and alias of a function's initiator.
#include "sim/firmware/initiator.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

/// Set in answers, and refused in requests.
constexpr unsigned kAnswerFlag = 0x1;

void get_name(Request& request) {
    if ((request.payload.u16(0) & kAnswerFlag) != 0) return request.fail(kIllegalField);
    const Initiator& initiator = request.function().state<Initiator>();
    request.answer.put_u16(0, kAnswerFlag);
    request.answer.put_text(4, 224, initiator.name);
    request.answer.put_text(228, 32, initiator.alias);
}

void set_name(Request& request) {
    if ((request.payload.u16(0) & kAnswerFlag) != 0) return request.fail(kIllegalField);
    Initiator& initiator = request.function().state<Initiator>();
    initiator.name = request.payload.text(4, 224);
    initiator.alias = request.payload.text(228, 32);
}

const Commands kCommands{
    {6, 6, 0, exactly(260), get_name},
    {6, 7, 0, exactly(260), set_name},
};

}  // namespace
}  // namespace voka::sim
