// Firmware images for the tests, built by byte offset.
#pragma once

#include <string>
#include <vector>

#include "sim/firmware/logs.hpp"
#include "sim/model/image.hpp"

namespace voka::test {

inline const std::string kCookie("*** KV FLAS\0\0\0\0\0H DIRECTORY *** ", 32);

/// The TFI file of a VX3 or a Zephrin.
struct Tfi {
    struct Entry {
        unsigned type;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        unsigned op_type = 0xFFFF;
    };

    std::size_t header_size() const { return 128 + 48 * image_ids.size(); }

    sim::Image image() const {
        sim::Image file(std::string(header_size(), '\0') + sim::log_bytes(area_size));
        file.put_text(0, 52, "Kelvarinworks Corp.");
        file.put_u32(68, image_ids.size());
        file.put_text(72, 24, generation + std::string(".2.100.0"));
        file.put_u8(96, asic_support);
        for (std::size_t i = 0; i < image_ids.size(); ++i) file.put_u32(128 + 48 * i, image_ids[i]);

        const std::size_t directory = header_size() + directory_offset;
        file.put_text(directory, 2240, kCookie);
        file.put_u32(directory + 44, entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            file.put_u32(directory + 192 + 64 * i, entries[i].type);
            file.put_u32(directory + 196 + 64 * i, entries[i].offset);
            file.put_u32(directory + 200 + 64 * i, entries[i].size);
            file.put_u16(directory + 218 + 64 * i, entries[i].op_type);
        }
        return file;
    }
    std::string bytes() const { return image().string(); }

    char generation = '4';
    unsigned asic_support = 17;
    std::vector<Entry> entries = {{160, 0x1000, 40000}, {224, 0x10000, 0x1000, 1}};
    std::size_t area_size = 0x11000;
    std::vector<unsigned> image_ids = {1};
    std::size_t directory_offset = 64;
};

/// Holds the boot loader alone.
inline Tfi vx3_tfi(unsigned asic_support = 17) {
    return {'3', asic_support, {{224}}, 0x140000};
}

inline std::string vx2_tfi() {
    sim::Image file(sim::log_bytes(96 + 0x50000));
    file.put_text(0, 96, "Kelvarinworks Corp.");
    file.put_u32(56, file.size());
    file.put_text(72, 24, "2.2.100.0");
    file.put_text(96 + 0x40000, 2256, kCookie);
    return file.string();
}

inline sim::Image object_file(std::size_t size = 1000, std::string_view revision = "13.0.1.0") {
    sim::Image file(sim::log_bytes(size));
    file.put_u32(0, size);
    file.put_u32(4, 0xFEAA0001);
    file.put_u32(8, 0xF7010000);
    file.put_text(152, 32, revision);
    return file;
}

inline std::string with_word(sim::Image file, std::size_t offset, std::uint32_t word) {
    file.put_u32(offset, word);
    return file.string();
}

}  // namespace voka::test
