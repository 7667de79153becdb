// An adapter's profiles, and the multichannel mode that they give a port.
#pragma once

#include <optional>
#include <string>

#include "firmware/profile.hpp"
#include "frame/function.hpp"

namespace voka {

/// Whether the chip stores several profiles and link configurations to choose from.
constexpr bool has_profiles(Chip chip) {
    return !is_vx(chip) && chip != Chip::pellion;
}

/// A profile of the adapter that `node` is, or stands below. A failed command records the last status 278.
std::optional<Profile> VOKA_get_profile(Node& node, const ProfileQuery& query);

/// The descriptor that a NIC or an iSCSI function has for its protocol.
constexpr RESC_DESC_TYPE_CODES descriptor_type_of(DriverType driver) {
    return driver == DriverType::nic ? RESC_DESC_NIC : RESC_DESC_ISCSI;
}

/// A PCI function number as the tree shows it: "0x1a".
std::string function_number_text(unsigned pf_number);
/// The number in the FunctionNumber of a channel, a profile's function or a PCI group; nothing when it is none.
/// The caller logs a missing one under its own name.
std::optional<unsigned> read_function_number(Node& group);

/// The names of a port's multichannel types; empty where the chip does not tell.
struct ChannelModes {
    std::string current;
    std::string configured;
    bool reboot_required = false;

    /// The profile that holds the bandwidths and link states in force.
    ProfileQuery bandwidth_profile() const;
};

/// In these modes the server's platform, not the saved profile, sets up the channels.
bool is_platform_mode(std::string_view mode);

/// The modes of a port group, from the adapter's profile trees. Nothing when one of them cannot be read.
std::optional<ChannelModes> VOKA_get_zpr_mc_type(Node& port);

/// The modes of a port group, from wherever its chip keeps them. Nothing when one of them cannot be read.
std::optional<ChannelModes> channel_modes(Node& port);

}  // namespace voka
