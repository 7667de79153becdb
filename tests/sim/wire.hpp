#pragma once

#include <string>

#include "sim/model/command.hpp"

/// A client of the drivers that owes nothing to the library.
namespace voka::test {

/// A header and a zeroed payload.
sim::Image command(unsigned subsystem, unsigned opcode, std::size_t length, unsigned version = 0);

struct Response {
    unsigned status() const { return buffer.u8(4); }
    unsigned additional_status() const { return buffer.u16(5); }
    unsigned actual_length() const { return buffer.u32(12); }
    sim::Image payload() const { return sim::Image(buffer.bytes(sim::kHeaderSize, buffer.size() - sim::kHeaderSize)); }

    int error;  ///< the errno of the driver call
    sim::Image buffer;
};

Response over_nic(const std::string& interface, const sim::Image& request,
                  std::string_view signature = "KELVARINWORKS CORP");
Response over_iscsi(const std::string& device_node, const sim::Image& request);

}  // namespace voka::test
