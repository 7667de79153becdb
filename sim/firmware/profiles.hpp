#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/model/host.hpp"

namespace voka::sim {

// A function's protocol, and the bits of the protocols that it may take.
inline constexpr unsigned kNicRole = 1;
inline constexpr unsigned kIscsiRole = 2;
inline constexpr unsigned kFcoeRole = 4;
inline constexpr unsigned kRoceRole = 8;  ///< as a protocol: NIC with RoCE

// Multichannel types.
inline constexpr unsigned kNoMultichannel = 1;
inline constexpr unsigned kXmc = 2;
inline constexpr unsigned kVch1 = 4;
inline constexpr unsigned kNpar = 5;
inline constexpr unsigned kFpm = 6;

struct LayoutFunction {
    bool is_storage_capable() const { return (roles & (kIscsiRole | kFcoeRole)) != 0; }

    unsigned number = 0;
    unsigned port = 0;
    unsigned protocol = kNicRole;
    unsigned roles = kNicRole;
    bool enabled = true;
    bool removable = true;  ///< it may be left without a protocol
    bool sriov = false;
    bool sriov_changeable = false;
    unsigned virtual_functions = 0;  ///< with any, a template for them follows the function's own descriptor
    Mac mac{};
    unsigned vlan = 0;
    unsigned outer_vlan = 0;
    bool link_disabled = false;
    std::uint32_t min_bandwidth = 0;  ///< percent
    std::uint32_t max_bandwidth = 100;
};

struct LayoutPort {
    unsigned mc_type = kNoMultichannel;
    unsigned max_functions = 8;
    unsigned max_storage = 2;
    unsigned max_nic = 8;
    unsigned max_roce = 1;
    unsigned max_iscsi = 1;
    unsigned max_fcoe = 1;
};

struct Layout {
    /// Null when the layout has no such function.
    LayoutFunction* find(unsigned number);
    void set_mc_type(unsigned mc_type);

    unsigned id = 0;
    std::string description{};
    std::vector<LayoutPort> ports{};
    std::vector<LayoutFunction> functions{};
};

/// An adapter's layouts. They begin as a description of its functions, under NPAR if a port has more than two. A
/// reboot makes the saved layout the running one; the functions that the host sees stay as they are.
struct Profiles {
    explicit Profiles(const Adapter& adapter);

    /// Changes the running layout, the saved one and the census alike.
    template <class Change>
    void change_all(const Change& change) {
        for (Layout* layout : {&running, &saved, &census}) change(*layout);
    }

    Layout factory;
    Layout running = factory;
    Layout saved = factory;
    Layout census = factory;
    std::map<unsigned, Layout> stored;  ///< by identifier
    bool reset_needed = false;
    bool has_profile_commands;   ///< clear it for an early VX3 firmware
    std::uint32_t capabilities;  ///< a bit for each multichannel type
};

/// The highest function numbers.
struct AriSettings {
    unsigned active = 15;
    unsigned next = 15;
    unsigned initial = 15;
    bool changeable = true;
};

struct LinkConfigurations {
    unsigned active = 1;
    unsigned next = 1;
    std::map<unsigned, std::string> offered{{1, "2 x 10 Gbps SFP+"}, {2, "1 x 40 Gbps QSFP+"}};
};

}  // namespace voka::sim
