// The objects under /iscsidata.
#include "sim/firmware/boot_regions.hpp"

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr std::uint32_t kEof = 0x80000000;

// The name fills bytes 8 to 111 of a request, and in a write the region's data follows at 112.
std::string object_name(const Request& request) {
    return request.payload.text(8, 104);
}

// Decides whether the rows below apply to a request. The size is tested before the name is read,
// because the name ends at byte 112.
bool names_region(const Request& request) {
    return request.chip() == Chip::zephrin && request.payload.size() >= 112 &&
           object_name(request).starts_with("/iscsidata/");
}

// Builds the path of each region that exists and compares it with the request's, as in
// "/iscsidata/Port1/Instance0/Region2". The pointer leads into the port's own state, so
// write_region can replace the image in place.
Image* find_region(const Request& request) {
    for (Port& port : request.adapter().ports) {
        for (auto& [number, image] : port.state<BootRegions>().images) {
            if (object_name(request) == printed("/iscsidata/Port%x/Instance0/Region%u", port.number, number))
                return &image;
        }
    }
    return nullptr;
}

void read_region(Request& request) {
    const Image* region = find_region(request);
    if (region == nullptr || request.payload.u64(0) != 0) return request.fail(kIllegalField);
    request.answer.put_u32(0, region->size());
    request.answer.put_u32(4, kEof);
    request.answer.put_bytes(8, region->bytes());
}

/// Only a whole region at once, whose header has the right length, and that a multiple of 4.
void write_region(Request& request) {
    const Image& payload = request.payload;
    const std::size_t size = payload.size() - 112;
    Image* region = find_region(request);
    // For 24 bytes of data the first eight bytes must equal 0x80000018, which also forces their
    // upper half to zero. The word at 116 is the region's own word 4, here 8, and 8 + 16 gives 24.
    if (region == nullptr || payload.u64(0) != (kEof | size) || payload.u32(116) + 16 != size || size % 4 != 0) {
        return request.fail(kIllegalField);
    }
    *region = Image(payload.bytes(112, size));
    request.answer.put_u32(0, size);
}

const Commands kCommands{
    {1, 171, 1, exactly(32876), read_region, names_region},
    {1, 172, 1, at_least(128), write_region, names_region},
};

}  // namespace

// Makes images that write_region would accept back: the 8 at offset 4 counts the bytes behind the
// 16-byte header, so each region has 24.
BootRegions::BootRegions(const Port& port) {
    for (const unsigned number : {2, 3}) {
        Image& image = images[number];
        image.put_text(0, 4, "iRGN");
        image.put_u32(4, 8);
        // Region 2 of port 1 gives 0x01020001.
        image.put_u32(8, 1 | number << 16 | port.number << 24);
        image.put_bytes(16, Bytes{1, 2, 0, 3, 1, 255, 0, 0});
    }
}

}  // namespace voka::sim
