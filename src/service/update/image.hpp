// Reading a firmware image: whom it is for, and what it holds. These are functions of the file's bytes alone. They
// record no status, and the views that they return lie within the file.
#pragma once

#include <optional>
#include <vector>

#include "base/bytes.hpp"
#include "frame/function.hpp"

namespace voka {

bool has_tfi_signature(ByteView file);

struct TfiType {
    Chip chip = Chip::unrecognised;
    unsigned flash_type = 0;  ///< stands for the ASIC revisions that the file serves

    bool serves_revision(unsigned asic_revision) const;
};

/// Only a VX2 knows the older format, and it knows no other.
TfiType VOKA_get_tfi_type(ByteView file, Chip adapter);

/// One part of the adapter's flash.
struct Component {
    u32 op_type;
    u32 offset;  ///< in the image area, which mirrors the flash
    ByteView slot;
    bool names_op_type = false;  ///< the directory gave `op_type`; the slot then has room for its CRC
};

inline constexpr u32 kRedbootOpType = 1;
inline constexpr u32 kNcsiOpType = 13;
inline constexpr u32 kVx3PhyOpType = 99;
inline constexpr std::size_t kCrcSize = 4;

struct TfiContents {
    std::size_t flash_images = 0;  ///< the image headers that ask for the components to be written
    std::vector<Component> components;

    /// Whether writing it puts any byte into the flash.
    bool holds_anything() const;
};

/// What the TFI file of a VX3 or a Zephrin would have written, in that order. Nothing unless all of it is there.
/// A `flasher` is the routine that the log names for the directory's lines; without one nothing is logged.
std::optional<TfiContents> tfi_contents(ByteView file, Chip chip, const char* flasher = nullptr);

/// Whether the file has the signature and the flash directory of a VX2's TFI file.
bool ChkForValidTFI(ByteView file);

/// The same, that it holds more than its directory, and that it is no shorter than its header says.
bool is_whole_vx2_file(ByteView file);

/// The bytes that the TFI file of a VX2 has for this part of the flash.
std::optional<ByteView> vx2_region(ByteView file, u32 start, u32 size);

/// Whether the file is a whole firmware object for a Pellion.
bool process_obj_file(ByteView file);

/// Whether the file holds an object header whose size is the file's own; `routine` names the caller in the log.
bool object_size_matches(ByteView file, const char* routine);

}  // namespace voka
