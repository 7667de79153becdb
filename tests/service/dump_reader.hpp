// Reads a core dump file by byte offset, as a client would, and with none of the library's declarations.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <set>

#include "sim/machine/files.hpp"
#include "sim/model/image.hpp"

namespace voka::test {

struct ReadSegment {
    std::uint32_t component() const { return header.u32(4); }
    std::uint32_t id() const { return header.u32(8); }
    bool compressed() const { return header.u32(12) == 1; }
    std::uint32_t status() const { return header.u32(28); }
    std::uint32_t instance() const { return header.u32(40); }

    sim::Image inflated() const {
        uLongf length = data.u32(data.size() - 4);
        sim::Bytes bytes(length);
        EXPECT_EQ(uncompress(bytes.data(), &length, data.bytes().data(), data.size() - 4), Z_OK);
        EXPECT_EQ(length, bytes.size());
        return sim::Image(bytes);
    }

    sim::Image header;
    sim::Image data;
};

struct ReadDump {
    explicit ReadDump(const std::string& path) {
        const sim::Image file(sim::read_file(path));
        std::size_t position = 0;
        while (file.text(position, 4) == "sEgM") {
            const sim::Image header(file.bytes(position, 64));
            segments.push_back({header, sim::Image(file.bytes(position + header.u32(36), header.u32(24)))});
            position += header.u32(36) + header.u32(24);
        }
        record = sim::Image(file.bytes(position, 1024));
        EXPECT_EQ(position + record.size(), file.size());
        EXPECT_EQ(record.text(0, 4), "cOrE");
        EXPECT_EQ(record.u32(320), segments.size());
    }

    unsigned chip_state() const { return record.u8(10); }
    std::string type() const { return record.text(64, 256); }
    std::uint32_t status() const { return record.u32(392); }

    std::set<std::uint32_t> ids(std::uint32_t component) const {
        std::set<std::uint32_t> found;
        for (const ReadSegment& segment : segments) {
            if (segment.component() == component) found.insert(segment.id());
        }
        return found;
    }

    const ReadSegment& at(std::uint32_t component, std::uint32_t id, std::uint32_t instance = 0) const {
        for (const ReadSegment& segment : segments) {
            if (segment.component() == component && segment.id() == id && segment.instance() == instance)
                return segment;
        }
        throw std::out_of_range(sim::printed("no segment %u/%x/%u", component, id, instance));
    }

    std::vector<ReadSegment> segments;
    sim::Image record;
};

}  // namespace voka::test
