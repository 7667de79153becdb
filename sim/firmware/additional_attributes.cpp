/*
 * Answers one command with an adapter's further attributes, copying the AdditionalAttributes state
 * to fixed offsets of a 612-byte answer. The boot code's versions are computed here, not kept in
 * that state.
 */
#include "sim/firmware/additional_attributes.hpp"

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr std::size_t kTextWidth = 32;
constexpr unsigned kBootCodes = 10;

void get_additional_attributes(Request& request) {
    const auto& attributes = request.adapter().state<AdditionalAttributes>();
    Image& answer = request.answer;
    answer.put_u16(0, attributes.ipl_file_number);
    answer.put_u8(2, attributes.ipl_file_version);
    answer.put_u8(4, attributes.temperature);
    // The slots run without a gap from 28 to 347: code 0 gives "12.0.1101.0" at 28, and code 9
    // gives "12.0.1110.0" at 316.
    for (unsigned code = 0; code < kBootCodes; ++code)
        answer.put_text(28 + code * kTextWidth, kTextWidth, printed("12.0.%u.0", 1101 + code));
    answer.put_u8(348, 0x10);  // the default port name: 10:00 and the function's address
    answer.put_bytes(350, request.function().factory_mac);
    answer.put_text(356, kTextWidth, attributes.phy_version);
    answer.put_text(516, 8, attributes.phy_crc_label);
    answer.put_text(524, 16, attributes.ipl_file_name);
}

const Commands kCommands{{1, 121, 0, exactly(612), get_additional_attributes}};

}  // namespace
}  // namespace voka::sim
