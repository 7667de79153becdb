// A core dump while it is being written.
#pragma once

#include <string_view>
#include <utility>

#include "firmware/wire/core_dump.hpp"
#include "service/dump/file_format.hpp"
#include "service/output_file.hpp"

namespace voka {

/// What is known of the chip, from its firmware or else from its registers.
using ChipFacts = IOCTL_LOWLEVEL_GET_COREDUMP_PROPERTIES_PARAMS;

/// The local time.
DumpTime VOKA_get_system_time();

class DumpFile {
public:
    /// The dump starts now.
    explicit DumpFile(OutputFile file) : file_(std::move(file)), start_(VOKA_get_system_time()) {}

    /// Appends and counts a segment. A failure returns 1 with the last status 270, and makes the dump incomplete.
    Status append_segment(CORE_DUMP_HEADER header, ByteView data);

    /// Lets the record say that something could not be read.
    void mark_incomplete() { incomplete_ = true; }

    /// Appends the record and closes the file. A failure returns 1 with the last status 270.
    [[nodiscard]] Status VOKA_record_core_dump(const ChipFacts& chip, std::string_view dump_type);

private:
    OutputFile file_;
    DumpTime start_;
    u32 successful_segments_ = 0;
    bool incomplete_ = false;
};

}  // namespace voka
