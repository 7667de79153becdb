/*
 * Feeds arbitrary bytes to the readers of firmware files, iSCSI flash regions, profile replies and
 * dump programs. Each entry point checks with require() what must hold for whatever input it gets,
 * above all that returned views stay inside the buffer they were taken from. Its result tells
 * whether the input was accepted as something meaningful. The helpers in the unnamed namespace
 * hold the checks that several inputs or steps share.
 */
#include <algorithm>

#include "firmware/profile.hpp"
#include "fuzz/targets.hpp"
#include "iscsi/session/region.hpp"
#include "service/dump/interpreter.hpp"
#include "service/update/image.hpp"

namespace voka::fuzz {
namespace {

bool lies_within(ByteView part, ByteView whole) {
    // An empty view may point anywhere, so its position is not compared.
    return part.empty() || (part.begin() >= whole.begin() && part.end() <= whole.end());
}

bool has_components(ByteView file, Chip chip) {
    const auto contents = tfi_contents(file, chip);
    if (!contents) return false;
    for (const Component& component : contents->components) {
        require(lies_within(component.slot, file));
        // A component that names its op type must have room for a checksum in its slot.
        require(!component.names_op_type || component.slot.size() >= kCrcSize);
    }
    return !contents->components.empty();
}

/// A VX3's components lie megabytes into the file, where no input reaches.
void read_as_start_of_whole_flash(ByteView start) {
    // Static, so that the 16 MiB are not allocated and cleared for each input.
    static std::vector<u8> file(std::size_t{16} << 20);
    start = start.first(file.size());
    std::ranges::copy(start, file.begin());
    has_components(file, Chip::vx3);
    // Zeroing just the bytes that were copied is enough to restore the buffer, so the next,
    // perhaps shorter, input finds no remains.
    std::fill_n(file.begin(), start.size(), 0);
}

bool same_entry(const RegionEntry& a, const RegionEntry& b) {
    return a.type == b.type && a.value == b.value;
}

void check_round_trip(const Region& region) {
    const Buffer image = region.image();
    const auto again = Region::parse(image);
    require(image.size() % 4 == 0 && again.has_value());
    require(std::ranges::equal(again->entries, region.entries, same_entry));
    require(again->image() == image);

    ISCSI_OBJ_RGN_HEADER header = again->header;
    // The lengths may differ, because flash_region() appends entries without touching the header
    // that it parsed. The rest of the header must survive byte for byte.
    header.length = region.header.length;
    require(std::ranges::equal(bytes_of(header), bytes_of(region.header)));
}

void check_fields(ResourceDescriptor descriptor) {
    require(descriptor.for_saving().pf_number() == descriptor.pf_number());
    if (descriptor.type() == RESC_DESC_PCIE) descriptor.set_sriov_state(1);
    if (!descriptor.is_protocol()) return;

    // The change asks for the link number that the descriptor already has, so MAC address, link
    // number and link state must stay the same. The bandwidth limits need only agree with each
    // other.
    const ResourceDescriptor changed = descriptor.for_change(descriptor.link_number());
    require(changed.mac() == descriptor.mac() && changed.link_number() == descriptor.link_number());
    require(changed.link_disabled() == descriptor.link_disabled() && changed.bw_min() == changed.bw_max());
}

/// Has 256 bytes in each domain, and never waits.
struct SmallBus : cdbc::RegisterBus {
    // Widths and domains are required to be valid, since the interpreter must sort those out
    // itself. An address of 256 or more is an ordinary failed access.
    static bool has(cdbc::Register place) {
        require(place.width == 1 || place.width == 2 || place.width == 4);
        require(place.domain >= cdbc::Domain::config && place.domain <= cdbc::Domain::doorbell);
        return place.address < 256;
    }
    std::optional<u32> read(cdbc::Register source) override {
        // A register reads as its own address, so runs are repeatable and different places give
        // different values.
        return has(source) ? std::optional(source.address) : std::nullopt;
    }
    bool write(cdbc::Register target, u32 /*value*/) override { return has(target); }
    void wait(std::chrono::seconds /*time*/) override {}
};

}  // namespace

bool firmware_image(ByteView input) {
    for (const Chip chip : {Chip::vx2, Chip::vx3, Chip::zephrin}) VOKA_get_tfi_type(input, chip).serves_revision(16);

    // Both arguments for vx2_region() come from the middle of the input, so they vary with it and
    // may point far outside.
    const auto start = input.from(input.size() / 2).read_padded<std::array<le32, 2>>();
    require(lies_within(vx2_region(input, start[0], start[1]).value_or(ByteView()), input));

    has_components(input, Chip::vx3);
    const bool is_tfi = has_components(input, Chip::zephrin);
    if (is_tfi) read_as_start_of_whole_flash(input);
    // Worked out before the return, because || would skip this reader whenever process_obj_file()
    // accepts the input.
    const bool is_older_tfi = is_whole_vx2_file(input);
    return process_obj_file(input) || is_older_tfi || (is_tfi && has_tfi_signature(input));
}

/// What follows the region's entries is taken for the firmware's record of a session.
bool flash_region(ByteView input) {
    auto region = Region::parse(input);
    if (!region) return false;
    check_round_trip(*region);

    const auto session = input.read_padded<MGMT_SESSION_INFO>(sizeof region->header + region->header.length);
    for (const RegionEntry& entry : region->entries) boots_from(entry, session);
    if (const auto entry = VOKA_create_TLV(session)) {
        // An entry made from a session must be recognised as booting from that same session.
        require(boots_from(*entry, session).has_value());
        region->entries.push_back(*entry);
    }
    if (const auto entries = initiator_chap_entries(session)) {
        region->entries.insert(region->entries.end(), entries->begin(), entries->end());
    }
    // The second round trip covers the entries appended above, which the input itself did not
    // hold.
    check_round_trip(*region);
    return true;
}

bool profile_descriptors(ByteView input) {
    // With the largest possible count, nothing but the bytes themselves can end the walk.
    for (const ByteView bytes : walk_descriptors(input, UINT32_MAX)) require(lies_within(bytes, input));

    const Profile profile(input);
    require(profile.descriptors().size() <= input.size() / kDescriptorSize);
    for (const ResourceDescriptor& descriptor : profile.descriptors()) {
        require(!profile.of_type(descriptor.type()).empty());
        require(profile.find(descriptor.type(), descriptor.pf_number()) != nullptr);
        // A VF template carries a function number but need not be found as that function's own
        // descriptor.
        require(descriptor.is_vf_template() || profile.find_own(descriptor.type(), descriptor.pf_number()) != nullptr);
        check_fields(descriptor);
    }
    return !profile.descriptors().empty();
}

/// The run's offset, instance and length are what the image itself has in those registers.
bool interpreter(ByteView input) {
    const auto initial = [&](u32 index) { return input.read_padded<le32>(index * sizeof(u32)).value(); };
    // max_instructions ends programs that loop.
    const cdbc::RunRequest request{.offset = initial(cdbc::CDBC_REG_OFST),
                                   .instance = initial(cdbc::CDBC_REG_INSTANCE),
                                   .length = initial(cdbc::CDBC_REG_LENGTH),
                                   .max_instructions = 500};
    // The buffer may be smaller than the length requested, 44 bytes for 300 and none for 256, so
    // the interpreter has to go by the buffer.
    std::vector<u8> buffer(request.length % 256);
    SmallBus bus;
    const cdbc::RunResult result = cdbc_get_dump(input, bus, request, buffer);
    require(lies_within(result.data, buffer));
    return result.errors == 0 && !result.data.empty();
}

}  // namespace voka::fuzz
