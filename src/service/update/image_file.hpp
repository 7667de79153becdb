// A firmware image on disk. It is read once, so that the bytes that were checked are the bytes that are flashed.
#pragma once

#include <string>

#include "base/bytes.hpp"
#include "base/status.hpp"

namespace voka {

/// Returns, without recording it, 0; 39 unless `path` is a file that can be read whole; 31 when it is too large.
/// A `reader` is named in the log lines of the file's size and of a file too large to hold.
[[nodiscard]] Status read_image_file(const std::string& path, Buffer& contents, const char* reader = nullptr);

/// Reads a Pellion's object file and checks its header. Returns 1, with the last status 39, 31 or 263, unless it is
/// good.
[[nodiscard]] Status process_pellion_flash(const std::string& path, Buffer& contents);

}  // namespace voka
