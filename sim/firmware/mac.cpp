// The functions' MAC addresses.

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr unsigned kFactoryAddress = 9;
// A record is a 16-bit length, which counts itself, and the six bytes of the address.
constexpr std::size_t kRecordSize = 8;
constexpr std::size_t kSeepromEntries = 8;

void put_mac(Image& answer, std::size_t offset, const Mac& mac) {
    answer.put_u16(offset, kRecordSize);
    answer.put_bytes(offset + 2, mac);
}

void query_mac(Request& request) {
    // Any type but the factory one gets the current address of the asking function. Factory
    // addresses are listed for the whole adapter, each in the slot of its function's number:
    // function 3 is at 32, and functions from 8 up are left out.
    if (request.payload.u8(0) != kFactoryAddress) return put_mac(request.answer, 0, request.function().mac);
    for (const Function& function : request.adapter().functions)
        if (function.number < kSeepromEntries)
            put_mac(request.answer, 8 + function.number * kRecordSize, function.factory_mac);
}

void get_mac_list(Request& request) {
    const Function& function = request.named_function();
    put_mac(request.answer, 0, function.factory_mac);
    put_mac(request.answer, 8, function.mac);
}

const Commands kCommands{
    {1, 1, 0, at_least(kRecordSize), query_mac},
    {1, 147, 0, exactly(532), get_mac_list},
};

}  // namespace
}  // namespace voka::sim
