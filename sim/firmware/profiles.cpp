// Reading and writing layouts as lists of resource descriptors.

#include "sim/firmware/profiles.hpp"

#include <algorithm>

#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr unsigned kPcie = 0x50;
constexpr unsigned kNic = 0x51;
constexpr unsigned kIscsi = 0x52;
constexpr unsigned kFcoe = 0x53;
constexpr unsigned kRdma = 0x54;
constexpr unsigned kPort = 0x55;
constexpr unsigned kIsap = 0x56;
// The size is also written into byte 1 of each descriptor, and set_profile compares it with the
// length it read.
constexpr std::size_t kDescriptorSize = 88;
constexpr std::size_t kIsapSize = 68;
constexpr unsigned kRoleRefused = 79;

// In a descriptor's first word.
constexpr std::uint32_t kLinkStateValid = 1U << 23;
constexpr std::uint32_t kMacValid = 1U << 25;
constexpr std::uint32_t kVlanValid = 1U << 26;
// Marks the extra descriptor that put_layout adds for virtual functions. merge_protocol refuses it
// on the way in.
constexpr std::uint32_t kTemplate = 1U << 27;
// Asks set_profile to change the running layout as well as the saved one.
constexpr std::uint32_t kImmediate = 1U << 30;

// Unlike the flags above, this bit is in the link field, next to the port number.
constexpr std::uint32_t kLinkDisabled = 1U << 9;

/// Where the descriptor of a protocol keeps its fields.
struct Offsets {
    unsigned type;
    std::size_t mac;
    std::size_t link;
    std::size_t bandwidth;
};

// The choice follows the current protocol of the function, so it changes as soon as merge_pcie
// sets another one. RoCE has no case of its own and uses the NIC form.
Offsets offsets_of(const LayoutFunction& function) {
    if (function.protocol == kIscsiRole) return {kIscsi, 14, 32, 36};
    if (function.protocol == kFcoeRole) return {kFcoe, 40, 52, 56};
    return {kNic, 10, 44, 48};
}

// ---- The layouts that an adapter comes with ----

Layout factory_layout(const Adapter& adapter) {
    const std::size_t ports = adapter.ports.size();
    // More than two functions for each port: with two ports, eight functions are partitioned and
    // four are not.
    const bool partitioned = adapter.functions.size() > 2 * ports;
    Layout layout{.id = 16, .description = "NIC + iSCSI", .ports = std::vector<LayoutPort>(ports)};
    if (partitioned) layout.set_mc_type(kNpar);
    for (const Function& function : adapter.functions) {
        LayoutFunction& added = layout.functions.emplace_back();
        added.number = function.number;
        added.port = function.port_number;
        added.mac = function.factory_mac;
        if (function.protocol == Protocol::iscsi) {
            added.protocol = kIscsiRole;
            added.roles = kNicRole | kIscsiRole | kFcoeRole;
        } else if (function.number < ports) {
            // Functions numbered below the port count get these settings. They lack the storage
            // roles, so the iSCSI and FCoE protocols are refused for them while they are enabled.
            added.roles = kNicRole | kRoceRole;
            added.removable = false;
            added.sriov_changeable = true;
            added.virtual_functions = function.virtual_functions.size();
            added.sriov = added.virtual_functions != 0;
        }
        // An equal share of the port in whole percent, rounded down: two ports and eight functions
        // give 100 * 2 / 8 = 25.
        if (partitioned) added.min_bandwidth = 100 * ports / adapter.functions.size();
    }
    return layout;
}

/// The layout with another protocol on every function that can take it.
Layout variant(Layout layout, unsigned id, const char* description, unsigned protocol) {
    layout.id = id;
    layout.description = description;
    // Functions without the role keep their protocol. With kFcoeRole, the iSCSI functions of the
    // factory layout move to FCoE, and those that have just NIC and RoCE stay put. The layout is a
    // copy, so the caller's is unchanged.
    for (LayoutFunction& function : layout.functions)
        if (function.roles & protocol) function.protocol = protocol;
    return layout;
}

// ---- Reading ----

Image descriptor(unsigned type, unsigned pf_number, std::uint32_t flags = 0) {
    Image image(kDescriptorSize);
    image.put_u32(0, type | kDescriptorSize << 8 | flags);
    // The shift puts the function number at offset 6, where merge() reads it back.
    image.put_u32(4, pf_number << 16);
    return image;
}

Image pcie_descriptor(const LayoutFunction& function) {
    Image image = descriptor(kPcie, function.number);
    image.put_u8(12, function.sriov);
    image.put_u8(13, function.enabled);
    image.put_u8(14, function.protocol);
    image.put_u16(16, function.virtual_functions);
    // Roles and permissions are reported here but never taken from a written descriptor:
    // merge_pcie reads just the fields at 12, 13, 14 and 16.
    image.put_u32(20, function.roles | function.removable << 27 | function.sriov_changeable << 28 | 1U << 30);
    return image;
}

Image protocol_descriptor(const LayoutFunction& function, std::uint32_t flags = 0) {
    const Offsets at = offsets_of(function);
    Image image = descriptor(at.type, function.number, flags);
    image.put_u16(8, 32);  // unicast addresses, sessions or remote ports
    image.put_bytes(at.mac, function.mac);
    // Port number and link state share this field; merge_protocol takes the link bit from it and
    // leaves the port alone.
    image.put_u16(at.link, function.port | (function.link_disabled ? kLinkDisabled : 0));
    image.put_u32(at.bandwidth, function.min_bandwidth);
    image.put_u32(at.bandwidth + 4, function.max_bandwidth);
    // These offsets hold for the NIC form alone. In the iSCSI form, for example, offset 36 is the
    // minimum bandwidth, which a VLAN would overwrite.
    if (at.type == kNic) {
        image.put_u16(22, 16);  // send queues
        image.put_u16(36, function.vlan);
        image.put_u16(46, function.outer_vlan);
    }
    return image;
}

Image port_descriptor(const LayoutPort& port, unsigned number) {
    // The 0 is a placeholder: the port number and the multi-channel type go into bytes 4 and 5 of
    // the same word.
    Image image = descriptor(kPort, 0);
    image.put_u8(4, number);
    image.put_u8(5, port.mc_type);
    image.put_u32(12, port.max_functions | port.max_storage << 16);
    image.put_u32(16, port.max_nic | port.max_roce << 16);
    image.put_u32(20, port.max_iscsi | port.max_fcoe << 16);
    return image;
}

// Writes the descriptors from offset 4, 88 bytes apart, and the count last, once it is known. A
// function takes two, plus one if it has virtual functions and one if it runs RoCE; each port adds
// one. Four plain functions on two ports make 4 * 2 + 2 = 10, so the first word is 0x8000000A.
void put_layout(Image& answer, const Layout& layout) {
    unsigned count = 0;
    const auto put = [&](const Image& image) { answer.put_bytes(4 + kDescriptorSize * count++, image.bytes()); };
    for (const LayoutFunction& function : layout.functions) {
        put(pcie_descriptor(function));
        put(protocol_descriptor(function));
        if (function.virtual_functions != 0) put(protocol_descriptor(function, kTemplate));
        if (function.protocol == kRoceRole) put(descriptor(kRdma, function.number));
    }
    for (unsigned number = 0; number < layout.ports.size(); ++number)
        put(port_descriptor(layout.ports[number], number));
    answer.put_u32(0, count | 1U << 31);  // changeable
}

void get_profile(Request& request) {
    auto& profiles = request.adapter().state<Profiles>();
    const auto stored = profiles.stored.find(request.payload.u8(0));
    // The low byte of the word is a profile ID, which matters in mode 1 alone; the bits above it
    // select the layout. An unknown ID in mode 1 falls through to the failure at the end, as an
    // unlisted mode does.
    const std::uint32_t mode = request.payload.u32(0) >> 8;
    if (mode == 0) return put_layout(request.answer, profiles.saved);
    if (mode == 1 && stored != profiles.stored.end()) return put_layout(request.answer, stored->second);
    if (mode == 2) return put_layout(request.answer, profiles.running);
    if (mode == 4) return put_layout(request.answer, profiles.census);
    request.fail(kIllegalField);
}

// ---- Writing. A field of all ones stays as it is; each merge says whether its descriptor makes sense. ----

bool merge_pcie(LayoutFunction& function, const Image& image) {
    if (image.u8(12) != 0xff) function.sriov = image.u8(12) != 0;
    if (image.u8(13) != 0xff) function.enabled = image.u8(13) != 0;
    if (image.u8(14) != 0xff) function.protocol = image.u8(14);
    if (image.u16(16) != 0xffff) function.virtual_functions = image.u16(16);
    // The new values are already in place when this fails, so callers pass a copy they can
    // discard. A disabled function may name any protocol; an enabled one needs the role for it.
    return !function.enabled || (function.roles & function.protocol) == function.protocol;
}

bool merge_protocol(LayoutFunction& function, const Image& image) {
    // The layout of the fields depends on the protocol that the function has now. To change the
    // protocol and its settings in one request, the PCIe descriptor has to come first, or the type
    // check below refuses the other.
    const Offsets at = offsets_of(function);
    const std::uint32_t flags = image.u32(0);
    if (image.u8(0) != at.type || (flags & kTemplate)) return false;
    // Link state, MAC and VLAN are taken when their flag is set; the bandwidths have no flag and
    // are skipped when all ones.
    if (flags & kLinkStateValid) function.link_disabled = (image.u32(at.link) & kLinkDisabled) != 0;
    if (flags & kMacValid) std::ranges::copy(image.bytes(at.mac, 6), function.mac.begin());
    if ((flags & kVlanValid) && at.type == kNic) function.vlan = image.u16(36);
    if (image.u32(at.bandwidth) != 0xffffffff) function.min_bandwidth = image.u32(at.bandwidth);
    if (image.u32(at.bandwidth + 4) != 0xffffffff) function.max_bandwidth = image.u32(at.bandwidth + 4);
    return true;
}

bool merge(Layout& layout, const Image& image) {
    if (image.u8(0) == kIsap) {
        // This descriptor carries one type byte per port from offset 52, whereas a port descriptor
        // sets a single type on all ports.
        for (std::size_t port = 0; port < layout.ports.size(); ++port) layout.ports[port].mc_type = image.u8(52 + port);
        return true;
    }
    if (image.u8(0) == kPort) {
        layout.set_mc_type(image.u8(5));
        return true;
    }
    // The function number is the low ten bits of the field; the rest is ignored.
    LayoutFunction* function = layout.find(image.u16(6) & 0x3ff);
    if (function == nullptr) return false;
    return image.u8(0) == kPcie ? merge_pcie(*function, image) : merge_protocol(*function, image);
}

void set_profile(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    auto& profiles = request.adapter().state<Profiles>();
    const Image& payload = request.payload;
    const bool whole = (payload.u32(0) >> 31) != 0;
    const std::uint32_t count = payload.u32(4);

    // All changes go to copies, which are stored after the last descriptor has passed. A request
    // refused halfway thus leaves both layouts as they were.
    Layout saved = profiles.saved;
    Layout running = profiles.running;
    bool waits = false;
    if (whole) saved.id = payload.u8(0);
    for (std::size_t index = 0; index < count; ++index) {
        // A whole layout ends with the ISAP descriptor, and a partial one must not contain any. As
        // the shorter one comes last, the fixed step still finds each start: with a count of 3
        // they are at 8, 96 and 184, and the data ends at 252.
        const bool is_isap = whole && index + 1 == count;
        const Image image(payload.bytes(8 + index * kDescriptorSize, is_isap ? kIsapSize : kDescriptorSize));
        if (image.u8(1) != image.size() || is_isap != (image.u8(0) == kIsap)) return request.fail(kIllegalField);
        if (!merge(saved, image)) return request.fail(kFailed, kRoleRefused);
        // Without the immediate flag the running layout is not touched, and the change waits for a
        // reset. It also waits if the running layout refuses what the saved one accepted; that is
        // no error.
        if (!(image.u32(0) & kImmediate) || !merge(running, image)) waits = true;
    }
    profiles.saved = saved;
    profiles.running = running;
    // Adds to the flag rather than replacing it, so an immediate change does not cancel a reset
    // that an earlier request still needs.
    profiles.reset_needed |= waits;
}

void get_reset_needed(Request& request) {
    request.answer.put_u8(0, request.adapter().state<Profiles>().reset_needed);
}

void get_capabilities(Request& request) {
    request.answer.put_u32(0, request.adapter().state<Profiles>().capabilities);
}

bool knows_profiles(const Request& request) {
    return request.adapter().state<Profiles>().has_profile_commands;
}

// The shortest write is the eight-byte head and one ISAP descriptor, 76 bytes in all.
const Commands kCommands{
    {1, 84, 0, exactly(4), get_reset_needed},
    {1, 123, 0, exactly(12), get_capabilities},
    {1, 164, 1, exactly(22620), get_profile, knows_profiles},
    {1, 165, 1, at_least(8 + kIsapSize), set_profile, knows_profiles},
};

// The point where saved changes take effect: with both layouts equal again, no reset is pending.
const OnReboot kReboot{{[](Adapter& adapter) {
    auto& profiles = adapter.state<Profiles>();
    profiles.running = profiles.saved;
    profiles.reset_needed = false;
}}};

}  // namespace

// Returns a pointer into the layout's own functions, so it must not be kept across a change of
// that list. It is null if no function has the number.
LayoutFunction* Layout::find(unsigned number) {
    const auto found = std::ranges::find(functions, number, &LayoutFunction::number);
    return found != functions.end() ? &*found : nullptr;
}

void Layout::set_mc_type(unsigned mc_type) {
    for (LayoutPort& port : ports) port.mc_type = mc_type;
}

Profiles::Profiles(const Adapter& adapter)
    : factory(factory_layout(adapter)),
      has_profile_commands(adapter.chip != Chip::vx2 && adapter.chip != Chip::pellion),
      capabilities(0x59) {  // XMC, NPAR, VCH1 and FPM
    // The initializers have built the factory layout by now, and the variants are derived from it.
    // Each is stored under its ID: 16, 17, 20 and 24.
    for (const Layout& layout :
         {factory, variant(factory, 17, "NIC + FCoE", kFcoeRole), variant(factory, 20, "NIC + RoCE + iSCSI", kRoceRole),
          variant(factory, 24, "NIC with SR-IOV", kNicRole)})
        stored.emplace(layout.id, layout);
}

}  // namespace voka::sim
