#include "service/update/image.hpp"

#include <algorithm>
#include <boost/endian/conversion.hpp>

#include "base/log.hpp"
#include "base/text.hpp"
#include "service/update/formats.hpp"

namespace voka {
namespace {

constexpr std::size_t kDirectoryAlignment = 32;

// ASIC revisions, and values of ASIC_Support.
constexpr unsigned kRevision16 = 16;
constexpr unsigned kRevision17 = 17;
constexpr unsigned kRevision32 = 32;

// The flash types of VX3 files, by the last revision that they serve.
constexpr unsigned kVx3Before16 = 3;
constexpr unsigned kVx3UpTo16 = 4;
constexpr unsigned kVx3AnyRevision = 11;

/// A VX3's components have fixed places; its directory only says which are there.
constexpr struct {
    u32 offset;
    u32 optype;
    u32 size;
    u32 img_type;
} flash_comp[] = {
    {0x200000, 0, 0x200000, 160},         {0x040000, kRedbootOpType, 0x100000, 224},
    {0xC00000, 2, 0x080000, 34},          {0xC80000, 3, 0x080000, 32},
    {0xD00000, 8, 0x080000, 33},          {0x400000, 9, 0x200000, 176},
    {0x600000, 10, 0x200000, 162},        {0x800000, 11, 0x200000, 178},
    {0xF40000, kNcsiOpType, 0x40000, 16}, {0x140000, kVx3PhyOpType, 0x40000, 192},
};

/// For the entries of a Zephrin's directory that name no operation type.
struct OpTypeOfImage {
    u32 img_type;
    u32 op_type;
};
constexpr OpTypeOfImage kZephrinOpTypes[] = {
    {16, kNcsiOpType}, {32, 3},   {33, 8},   {34, 2},   {48, 22},  {160, 0},
    {176, 9},          {192, 21}, {208, 18}, {209, 19}, {210, 23}, {224, kRedbootOpType},
};

bool begins_with(ByteView bytes, std::string_view text) {
    return std::ranges::equal(bytes.first(text.size()), text_bytes(text));
}

/// Where in the image area the directory starts.
template <Wire Directory>
std::optional<std::size_t> flash_dir_offset(ByteView image_area) {
    for (std::size_t at = 0; image_area.holds(at, sizeof(Directory)); at += kDirectoryAlignment) {
        if (begins_with(image_area.from(at), kFlashDirectoryCookie)) return at;
    }
    return std::nullopt;
}

template <Wire Directory>
std::optional<Directory> get_flash_dir(ByteView image_area) {
    const auto at = flash_dir_offset<Directory>(image_area);
    return at ? image_area.read<Directory>(*at) : std::nullopt;
}

bool is_comp_in_tfi(const FLASHDIR_TYPE& directory, u32 img_type) {
    return std::ranges::any_of(directory.flashdir_entry,
                               [&](const FLASHDIR_ENTRY_TYPE& entry) { return entry.entry_type == img_type; });
}

std::optional<std::vector<Component>> vx3_components(ByteView image_area, const FLASHDIR_TYPE& directory,
                                                     const char* /*flasher*/) {
    std::vector<Component> components;
    for (const auto& row : flash_comp) {
        if (!is_comp_in_tfi(directory, row.img_type)) continue;
        const auto slot = image_area.slice(row.offset, row.size);
        if (!slot) return std::nullopt;
        components.push_back({row.optype, row.offset, *slot});
    }
    return components;
}

std::optional<u32> zephrin_op_type(const FLASHDIR_ENTRY_TYPE& entry) {
    if (entry.op_type != FLASHDIR_ENTRY_TYPE::kNoOpType) return entry.op_type;
    const auto* row = std::ranges::find(kZephrinOpTypes, entry.entry_type.value(), &OpTypeOfImage::img_type);
    return row != std::end(kZephrinOpTypes) ? std::optional(row->op_type) : std::nullopt;
}

std::optional<std::vector<Component>> zephrin_components(ByteView image_area, const FLASHDIR_TYPE& directory,
                                                         const char* flasher) {
    const u32 count = directory.flashdir_header.num_of_images;
    if (flasher != nullptr) log_debug("%s:num_of_images = %d\n", flasher, count);
    if (count > kFlashDirectoryEntries) return std::nullopt;

    std::vector<Component> components;
    for (u32 i = 0; i < count; ++i) {
        const FLASHDIR_ENTRY_TYPE& entry = directory.flashdir_entry[i];
        if (flasher != nullptr) {
            log_debug("i=%d,optype=0x%x,image_type=0x%x,offset=0x%x,max_size=0x%x\n", i, entry.op_type.value(),
                      entry.entry_type.value(), entry.offset.value(), entry.max_size.value());
        }
        const auto op_type = zephrin_op_type(entry);
        if (!op_type) continue;

        const bool names_op_type = entry.op_type != FLASHDIR_ENTRY_TYPE::kNoOpType;
        const auto slot = image_area.slice(entry.offset, entry.max_size);
        if (!slot || (names_op_type && slot->size() < kCrcSize)) return std::nullopt;
        components.push_back({*op_type, entry.offset, *slot, names_op_type});
    }
    return components;
}

unsigned vx3_flash_type(unsigned asic_support) {
    if (asic_support == kRevision16) return kVx3UpTo16;
    return asic_support == kRevision17 ? kVx3AnyRevision : kVx3Before16;
}

unsigned zephrin_flash_type(unsigned asic_support) {
    log_debug("%s:ASIC_Support = 0x%x\n", "VOKA_get_tfi_type", asic_support);
    return asic_support == kRevision16 || asic_support == kRevision17 || asic_support == kRevision32 ? asic_support : 0;
}

/// Either half suffices.
bool has_magic(const PELLION_OBJ_HEADER& header) {
    return bits(header.magic, 16, 16) == PELLION_OBJ_HEADER::kMagicHigh ||
           bits(header.magic, 0, 16) == PELLION_OBJ_HEADER::kMagicLow;
}

/// The first words read little-endian, or big-endian when only that order shows the magic.
std::optional<PELLION_OBJ_HEADER> object_header(ByteView file) {
    const auto header = file.read<PELLION_OBJ_HEADER>();
    if (!header || has_magic(*header)) return header;
    auto reversed = *header;
    for (le32* word : {&reversed.filesize, &reversed.magic, &reversed.type_and_id}) {
        *word = boost::endian::endian_reverse(word->value());
    }
    return has_magic(reversed) ? reversed : *header;
}

}  // namespace

bool has_tfi_signature(ByteView file) {
    if (begins_with(file, kTfiSignature)) return true;
    log_info("No signature found\n");
    return false;
}

bool TfiType::serves_revision(unsigned asic_revision) const {
    if (chip == Chip::zephrin) return flash_type >= asic_revision;
    if (chip != Chip::vx3 || flash_type == kVx3AnyRevision) return true;
    return flash_type == kVx3UpTo16 ? asic_revision <= kRevision16 : asic_revision < kRevision16;
}

TfiType VOKA_get_tfi_type(ByteView file, Chip adapter) {
    if (!has_tfi_signature(file)) return {};
    if (adapter == Chip::vx2) {
        return file.read_padded<VX2_FILE_HEADER_T>().FH_Build[0] == '2' ? TfiType{Chip::vx2} : TfiType{};
    }

    const auto header = file.read_padded<FILE_HEADER_T>();
    switch (header.FH_Build[0]) {
    case '3': return {Chip::vx3, vx3_flash_type(header.ASIC_Support)};
    case '4': return {Chip::zephrin, zephrin_flash_type(header.ASIC_Support)};
    default: return {};
    }
}

std::optional<TfiContents> tfi_contents(ByteView file, Chip chip, const char* flasher) {
    const auto header = file.read<FILE_HEADER_T>();
    if (!header) return std::nullopt;
    const auto images = file.records<IMAGE_HEADER_T>(sizeof(FILE_HEADER_T), header->FH_NumOfImgs);
    if (images.size() != header->FH_NumOfImgs) return std::nullopt;

    const std::size_t flash_images = std::ranges::count_if(
        images, [](const IMAGE_HEADER_T& image) { return image.ImageId == IMAGE_HEADER_T::kFlashImage; });
    // The directory belongs to the flash images.
    if (flash_images == 0) return TfiContents{};

    const ByteView image_area = file.from(sizeof(FILE_HEADER_T) + images.size() * sizeof(IMAGE_HEADER_T));
    const auto directory = get_flash_dir<FLASHDIR_TYPE>(image_area);
    if (!directory) {
        if (flasher != nullptr) log_error("%s:Invalid Cookie. TFI corrupted.\n", flasher);
        return std::nullopt;
    }
    auto components = (chip == Chip::vx3 ? vx3_components : zephrin_components)(image_area, *directory, flasher);
    if (!components) {
        if (flasher != nullptr) log_error("%s:The flash directory does not fit the file. TFI corrupted.\n", flasher);
        return std::nullopt;
    }
    return TfiContents{flash_images, std::move(*components)};
}

bool TfiContents::holds_anything() const {
    return flash_images != 0 &&
           std::ranges::any_of(components, [](const Component& part) { return !part.slot.empty(); });
}

namespace {

/// Where a VX2's TFI file has its flash directory, counted from the end of its header; nothing without the signature
/// or a directory.
std::optional<std::size_t> vx2_directory_offset(ByteView file) {
    if (!has_tfi_signature(file)) return std::nullopt;
    return flash_dir_offset<VX2_FLASHDIR_TYPE>(file.from(sizeof(VX2_FILE_HEADER_T)));
}

}  // namespace

bool ChkForValidTFI(ByteView file) {
    return vx2_directory_offset(file).has_value();
}

bool is_whole_vx2_file(ByteView file) {
    // The directory comes before the firmware images, so finding it proves little, and a file that ends with it holds
    // nothing to flash, whatever length it states. The length in one of several chunks need not be that chunk's own.
    const auto directory = vx2_directory_offset(file);
    if (!directory || !file.from(sizeof(VX2_FILE_HEADER_T)).holds(*directory + sizeof(VX2_FLASHDIR_TYPE), 1)) {
        return false;
    }
    const auto header = file.read_padded<VX2_FILE_HEADER_T>();
    return header.FH_TotalChunks > 1 || header.FH_FileLen <= file.size();
}

std::optional<ByteView> vx2_region(ByteView file, u32 start, u32 size) {
    return file.slice(u64{start} + sizeof(VX2_FILE_HEADER_T), size);
}

bool process_obj_file(ByteView file) {
    const auto header = object_header(file);
    if (!header) {
        log_error("%s: Invalid size\n", __func__);
        return false;
    }
    if (!has_magic(*header)) {
        log_error("%s: Invalid Magic Number\n", __func__);
        return false;
    }
    const u32 filetype = bits(header->type_and_id, 24, 8);
    log_info("%s: magic number = %04x %04x\n", __func__, bits(header->magic, 0, 16), bits(header->magic, 16, 16));
    log_info("%s: filesize = %d (0x%x)bytes\n", __func__, header->filesize.value(), header->filesize.value());
    log_info("%s: type = %d\n", __func__, filetype);
    log_info("%s: revname = %s\n", __func__, printable(text_of(header->revname)).c_str());
    log_info("%s: date = %s\n", __func__, printable(text_of(header->date)).c_str());
    log_info("%s: revision = %-32s\n", __func__, printable(text_of(header->revision)).c_str());

    if (header->filesize != file.size()) {
        log_error("%s: Invalid FileSize\n", __func__);
        return false;
    }
    if (filetype != PELLION_OBJ_HEADER::kFirmwareFileType) {
        log_error("%s: Invalid FileType\n", __func__);
        return false;
    }
    return true;
}

bool object_size_matches(ByteView file, const char* routine) {
    const auto header = object_header(file);
    if (!header) {
        log_error("%s: Invalid size\n", routine);
        return false;
    }
    if (header->filesize == file.size()) return true;
    log_error("%s: Invalid FileSize\n", routine);
    return false;
}

}  // namespace voka
