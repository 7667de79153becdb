#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/model/image.hpp"

namespace voka::sim {

/// Of an adapter: what has been written into its flash.
struct Flash {
    /// A component that mailbox commands wrote, from its first chunk to its last.
    struct Write {
        bool operator==(const Write&) const = default;

        std::uint32_t op_type = 0;
        std::uint32_t offset = 0;
        std::string data{};
    };

    bool untouched() const { return writes.empty() && pending.data.empty() && object.empty() && files.empty(); }

    std::vector<Write> writes;  ///< oldest first
    Write pending;              ///< the chunks that wait for their last

    std::string object;  ///< a Pellion's firmware object, as far as it has arrived
    bool object_complete = false;
    std::size_t object_piece_limit = SIZE_MAX;  ///< the firmware takes no more than this of a piece

    std::vector<std::string> files;  ///< the contents of those that the NIC driver flashed
};

}  // namespace voka::sim
