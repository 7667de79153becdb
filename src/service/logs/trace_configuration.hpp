// The firmware's logging configuration, which is only ever read and written whole.
#pragma once

#include <optional>
#include <vector>

#include "firmware/mailbox.hpp"
#include "firmware/wire/trace.hpp"

namespace voka {

/// A record within the configuration's image, through which that can be changed.
struct TraceModule {
    EXT_FAT_MODULE header;
    std::span<EXT_FAT_MODE> modes;  ///< those of `header.num_modes` that lie within the image
};

class TraceConfiguration {
public:
    // Each returns the command's status. A failure also records 201 or 203.
    [[nodiscard]] Status read(const Mailbox& mailbox, ExtFatParameterType which);
    [[nodiscard]] Status write(const Mailbox& mailbox) const;

    EXT_FAT_CONFIG_PARAMS capabilities() const { return ByteView(image_).read_padded<EXT_FAT_CONFIG_PARAMS>(); }

    /// The module records that lie within the image, in order.
    std::vector<TraceModule> modules();

    /// The record that an ExtFATMode instance shows: its number and its module's are positions. Null when there is
    /// none.
    EXT_FAT_MODE* record_of(const Node& mode);

private:
    Buffer image_;
};

}  // namespace voka
