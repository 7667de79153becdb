// The layouts of firmware image files. They carry checksums, but only the adapter verifies those.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/bytes.hpp"

namespace voka {

inline constexpr std::string_view kTfiSignature = "Kelvarinworks Corp";
inline constexpr std::string_view kFlashDirectoryCookie{"*** KV FLAS\0\0\0\0\0H DIRECTORY *** ", 32};
inline constexpr std::size_t kFlashDirectoryEntries = 32;

// ---- The TFI file of VX3 and Zephrin: the file header, the image headers, then the image area ----

struct FILE_HEADER_T {
    char FH_Signature[52];
    le32 FH_TFI_Version;
    le32 FH_FileLen;
    le32 FH_Checksum;
    le32 FH_Antidote;
    le32 FH_NumOfImgs;
    char FH_Build[24];  ///< begins with the generation
    u8 ASIC_Support;
    u8 rsvd0[31];
};
static_assert(sizeof(FILE_HEADER_T) == 128 && offsetof(FILE_HEADER_T, FH_Build) == 72);

struct IMAGE_HEADER_T {
    static constexpr u32 kFlashImage = 1;

    le32 ImageId;
    le32 ImageOffset;
    le32 ImageLength;
    le32 ImageChecksum;
    char ImageVersion[32];
};
static_assert(sizeof(IMAGE_HEADER_T) == 48);

struct FLASHDIR_HEADER_TYPE {
    le32 flashdir_format_rev;
    le32 flashwide_checksum;
    le32 flashwide_antidote;
    le32 num_of_images;  ///< the entries in use
    char TFIIdentifierString[128];
    std::int8_t security_revision;
    u8 rsvd[15];
};

struct FLASHDIR_ENTRY_TYPE {
    static constexpr u16 kNoOpType = 0xFFFF;

    le32 entry_type;
    le32 offset;    ///< of the component's slot in the image area, and in the adapter's flash
    le32 max_size;  ///< of the slot, whose last 4 bytes are the component's CRC
    le32 image_size;
    le32 entry_checksum;
    le32 entry_point;
    le16 flags;
    le16 op_type;
    le32 future_use2;
    char version_data[32];
};

struct FLASHDIR_TYPE {
    char flashdir_cookie[32];
    FLASHDIR_HEADER_TYPE flashdir_header;
    FLASHDIR_ENTRY_TYPE flashdir_entry[kFlashDirectoryEntries];
};
static_assert(sizeof(FLASHDIR_TYPE) == 2240 && offsetof(FLASHDIR_TYPE, flashdir_entry) == 192);

// ---- The TFI file of VX2: the file header, then a picture of the whole flash ----

struct VX2_FILE_HEADER_T {
    char FH_Signature[32];
    le32 FH_Checksum;
    le32 FH_Antidote;
    struct {
        le32 Vendor, Device, SubVendor, SubDevice;
    } FH_ContrlId;
    le32 FH_FileLen;
    le32 FH_ChunkNum;
    le32 FH_TotalChunks;
    le32 FH_NumOfImgs;
    char FH_Build[24];
};
static_assert(sizeof(VX2_FILE_HEADER_T) == 96 && offsetof(VX2_FILE_HEADER_T, FH_Build) == 72);

/// Only its presence matters.
struct VX2_FLASHDIR_TYPE {
    char flashdir_cookie[32];
    u8 flashdir_header[176];
    u8 flashdir_entry[kFlashDirectoryEntries][64];
};
static_assert(sizeof(VX2_FLASHDIR_TYPE) == 2256);

// ---- The object file of Pellion, which the adapter receives whole ----

/// The three words may also be big-endian; the magic tells.
struct PELLION_OBJ_HEADER {
    static constexpr u32 kMagicHigh = 0xFEAA;
    static constexpr u32 kMagicLow = 0x0001;
    static constexpr u32 kFirmwareFileType = 0xF7;

    le32 filesize;
    le32 magic;
    le32 type_and_id;  ///< bits 24 to 31: the file type
    char revname[128];
    char date[12];
    char revision[32];
};
static_assert(sizeof(PELLION_OBJ_HEADER) == 184);

}  // namespace voka
