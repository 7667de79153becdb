// What a function says about itself and its adapter.

#include "sim/firmware/attributes.hpp"

#include "sim/machine/publish.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr std::size_t kTextWidth = 32;

// Fills in what depends on the adapter alone, so every function of one adapter reports the same
// here. The gaps it leaves at 352 and 447 are for get_attributes, which adds the function's own
// fields.
void put_identity(Image& answer, Adapter& adapter) {
    const auto& attributes = adapter.state<ControllerAttributes>();
    answer.put_text(0, kTextWidth, adapter.flash_version);
    answer.put_text(32, kTextWidth, attributes.manufacturer);
    answer.put_u32(64, attributes.supported_modes);
    // Both forms start at 80 and must end before the timeout at 92: the numbers take ten bytes and
    // the text twelve.
    if (adapter.chip == Chip::vx2)
        answer.put_bytes(80, Bytes{1, 0, 0, 0, 11, 0, 2, 0, 7, 0});  // its NC-SI version, in five numbers
    else
        answer.put_text(80, 12, attributes.ncsi_version);
    answer.put_u32(92, attributes.default_extended_timeout);
    answer.put_text(96, kTextWidth, adapter.model);
    answer.put_text(128, 64, adapter.description);
    answer.put_text(192, kTextWidth, adapter.serial);
    answer.put_text(256, kTextWidth, adapter.firmware_version);
    answer.put_text(288, kTextWidth, attributes.bios_version);
    answer.put_text(320, kTextWidth, attributes.boot_code_version);
    answer.put_text(384, kTextWidth, adapter.flash_version);
    answer.put_u32(416, attributes.functionalities);
    answer.put_u16(420, 16);  // the longest CDB
    answer.put_u8(422, attributes.asic_revision);
    answer.put_u8(439, adapter.ports.size());
    answer.put_u16(440, attributes.link_down_timeout);
    answer.put_u8(443, 1);  // has several functions
    answer.put_u8(445, attributes.status);
    answer.put_u8(446, 1);  // domains
    answer.put_u32(448, attributes.post_status);
    answer.put_u8(484, attributes.iscsi_features);
    answer.put_u8(485, attributes.asic_generation);
}

void get_attributes(Request& request) {
    const Function& function = request.function();
    Image& answer = request.answer;
    put_identity(answer, request.adapter());
    // The slot lies between the boot code's version, which ends at 351, and the second copy of the
    // flash version at 384. For a function of another protocol nothing is written to it.
    if (function.protocol == Protocol::iscsi) answer.put_text(352, kTextWidth, request.host().iscsi_driver_version);
    answer.put_u8(447, function.port_number);

    // The ids come from the same image that read_configuration_space answers with, so the two
    // commands agree about a function.
    const Image space = configuration_space(function);
    answer.put_u32(500, space.u32(0x00));  // vendor and device
    answer.put_u32(504, space.u32(0x2c));  // the subsystem's
    answer.put_u8(508, function.adapter.bus);
    answer.put_u8(509, function.pci_device());
    answer.put_u8(510, function.pci_function());
}

// Changes no state and writes no answer, which fits the size of zero in its row below.
void start_management_service(Request& /*request*/) {}

void read_configuration_space(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    const Image space = configuration_space(request.function());
    const std::size_t offset = request.payload.u32(0);
    const std::size_t length = request.payload.u32(4);
    // The offset must lie inside the space, while the length may equal its size: with 256 bytes,
    // offset 0 and length 256 pass, and offset 256 fails.
    if (offset >= space.size() || length > space.size()) return request.fail(kIllegalField);
    request.answer.put_u32(0, offset);
    request.answer.put_u32(4, length);
    request.answer.put_bytes(8, space.bytes());
}

const Commands kCommands{
    {1, 32, 0, exactly(540), get_attributes},
    {1, 72, 0, exactly(264), read_configuration_space},
    {1, 88, 0, exactly(0), start_management_service},
};

}  // namespace

// The one field without a default, since it follows from the chip. The host sees the enumerator's
// number at offset 485 of the answer, so renumbering Chip changes what is reported.
ControllerAttributes::ControllerAttributes(const Adapter& adapter)
    : asic_generation(static_cast<std::uint8_t>(adapter.chip)) {}

}  // namespace voka::sim
