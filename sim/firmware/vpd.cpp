// Vital product data.

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr std::uint8_t kNameTag = 0x82;
constexpr std::uint8_t kReadOnlyTag = 0x90;
constexpr std::uint8_t kEndTag = 0x78;

// Appends by writing at the current end, which moves with each put: a tag, two bytes of length,
// then the content.
void append_resource(Image& data, std::uint8_t tag, const std::string& content) {
    data.put_u8(data.size(), tag);
    data.put_u16(data.size(), content.size());
    data.put_text(data.size(), content.size(), content);
}

// A keyword is its two letters, one byte of length and the value, so V0 for function 1 is "V0", 3,
// "PF1". The value must stay below 256 bytes.
std::string keyword(const char* name, const std::string& value) {
    return printed("%s%c%s", name, static_cast<char>(value.size()), value.c_str());
}

/// PCI vital product data whose keyword V0 tells which function was asked for.
void answer_with_vpd(Request& request, unsigned function_number) {
    const Adapter& adapter = request.adapter();
    Image data;
    append_resource(data, kNameTag, adapter.description);
    append_resource(
        data, kReadOnlyTag,
        keyword("PN", adapter.model) + keyword("SN", adapter.serial) + keyword("V0", printed("PF%u", function_number)));
    // The end tag is a small resource without a length, hence not written by append_resource.
    data.put_u8(data.size(), kEndTag);
    request.answer.put_bytes(0, data.bytes());
}

void get_vpd(Request& request) {
    answer_with_vpd(request, request.payload.u16(0));
}

void get_own_vpd(Request& request) {
    answer_with_vpd(request, request.function().number);
}

// Version 0 names a function in the payload, and that number is echoed without a lookup; version 1
// uses the asking function and is for Pellion alone.
const Commands kCommands{
    {1, 91, 0, exactly(1032), get_vpd},
    {1, 91, 1, exactly(1032), get_own_vpd, [](const Request& request) { return request.chip() == Chip::pellion; }},
};

}  // namespace
}  // namespace voka::sim
