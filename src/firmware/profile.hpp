// Reading and writing profiles. Every reader of a profile goes through the one walk here.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "firmware/mailbox.hpp"
#include "firmware/wire/profile.hpp"
#include "firmware/wire/resources.hpp"

namespace voka {

/// Up to `count` descriptors that lie back to back, each as long as its header says. The walk ends at one that is
/// shorter than a header or does not fit.
std::vector<ByteView> walk_descriptors(ByteView bytes, u32 count);

/// One resource descriptor. It keeps all its bytes, so whatever is not set goes back as the firmware gave it.
class ResourceDescriptor {
public:
    /// A descriptor of zeros.
    explicit ResourceDescriptor(RESC_DESC_TYPE_CODES type);
    explicit ResourceDescriptor(ByteView bytes) : bytes_(bytes.read_padded<Bytes>()) {}

    u32 get(DescriptorField field) const;
    /// Keeps the low bits of `value`.
    void set(DescriptorField field, u32 value);
    ByteView bytes() const { return bytes_; }

    u8 type() const { return bytes_[0]; }
    unsigned pf_number() const { return get(any_desc::pf_number); }
    bool is_vf_template() const { return get(protocol_desc::vf_template) != 0; }

    /// Of a PCIe descriptor: 1 with as many virtual functions as there can be, or 0 with none.
    void set_sriov_state(u8 state);

    /// NIC, iSCSI or FCoE. The members that follow are only for these, and throw std::logic_error for another type.
    bool is_protocol() const { return type() >= RESC_DESC_NIC && type() <= RESC_DESC_FCOE; }
    const ProtocolFields& fields() const;
    unsigned link_number() const { return get(fields().link_number); }
    bool link_disabled() const { return get(fields().lld) != 0; }
    int bw_min() const { return static_cast<int>(get(fields().bw_min)); }
    int bw_max() const { return static_cast<int>(get(fields().bw_max)); }
    Mac mac() const { return bytes().read_padded<Mac>(fields().mac_offset); }
    void set_mac(const Mac& address) { store(bytes_, fields().mac_offset, address); }

    /// A copy to send back: to be saved, and not applied at once.
    ResourceDescriptor for_saving() const;
    /// for_saving() of a function on `port`, which leaves its bandwidths and a NIC's resource counts unchanged.
    ResourceDescriptor for_change(unsigned port) const;

private:
    using Bytes = std::array<u8, kDescriptorSize>;
    Bytes bytes_{};
};

using Descriptors = std::vector<ResourceDescriptor>;

class Profile {
public:
    Profile() = default;
    /// Descriptors of other types than PCIe to port, and those too short for their type, are left out.
    explicit Profile(ByteView reply);

    /// In the firmware's order.
    const Descriptors& descriptors() const { return descriptors_; }
    Descriptors of_type(u8 type) const;
    /// The first descriptor of a type for a PCI function, or null.
    const ResourceDescriptor* find(u8 type, unsigned pf_number) const;
    /// The same, passing over the template of the function's virtual functions.
    const ResourceDescriptor* find_own(u8 type, unsigned pf_number) const;

    /// The firmware answered in the layout of an older chip.
    bool is_older_layout() const { return older_layout_; }

private:
    Descriptors descriptors_;
    bool older_layout_ = false;
};

using ProfileQuery = GET_PROFILE_CONFIG_PARAMS::Request;

inline constexpr ProfileQuery kRunningProfile{.mode = PROFILE_CFG_CURRENT};
/// What runs after the next reboot.
inline constexpr ProfileQuery kSavedProfile{.mode = PROFILE_CFG_CONFIGURED};
/// Every function that the saved profile could have, with the protocols it may take, and the ports' limits.
inline constexpr ProfileQuery kProfileCensus{.mode = GET_PROFILE_CONFIG_PARAMS::kCensusMode};

/// The command's status; 213 from a firmware without profiles.
Status read_profile(const Mailbox& mailbox, const ProfileQuery& query, Profile& profile);
/// The profile; or nothing, with the last status 278 recorded.
std::optional<Profile> VOKA_get_profile(const Mailbox& mailbox, const ProfileQuery& query);

/// The layout that a Pellion runs.
Status read_common_profile(const Mailbox& mailbox, GET_COMMON_PROFILE_CONFIG_PARAMS& profile);

// The writers return the command's status and record nothing.

/// Merges one descriptor into the saved profile.
Status write_descriptor(const Mailbox& mailbox, const ResourceDescriptor& descriptor);
/// Merges PCIe descriptors into the saved profile, in a request of full length.
Status write_descriptors(const Mailbox& mailbox, std::span<const ResourceDescriptor> descriptors);
/// Replaces the saved profile: a PCIe descriptor for every function, and the ports' multichannel types.
Status write_profile(const Mailbox& mailbox, u8 profile_id, std::span<const ResourceDescriptor> functions,
                     const McTypes& mc_types);

}  // namespace voka
