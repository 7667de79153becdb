#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "sim/firmware/storage.hpp"
#include "sim/model/host.hpp"

namespace voka::sim {

/// A session of the hardware initiator. A persistent login is one too: closed until somebody logs in, or the host
/// boots.
struct Session {
    static constexpr std::uint32_t kOpen = 0x1;
    static constexpr std::uint32_t kClosed = 0x20;
    static constexpr std::uint32_t kLoginFailed = 0x100;

    static constexpr std::uint32_t kNotPersistent = 0x1;
    static constexpr std::uint32_t kDiscovery = 0x10;
    static constexpr std::uint32_t kNormal = 0x40;
    static constexpr std::uint32_t kBoot = 0x100;

    bool is_open() const { return (status & kOpen) != 0; }
    bool is_persistent() const { return (flags & kNotPersistent) == 0; }
    bool is_boot() const { return (flags & kBoot) != 0; }
    bool is_discovery() const { return (flags & kDiscovery) != 0; }

    std::uint32_t handle = 0;
    std::string target_name{};
    Portal portal{};
    std::string initiator_name{};
    unsigned qualifier = 0;
    std::uint32_t status = kClosed;
    std::uint32_t flags = kNormal;
    std::uint32_t extended_timeout = 30;
    Image options{600};  ///< the login options record
};

/// A target that the firmware reports in its list.
struct KnownTarget {
    std::string name;
    std::vector<Portal> portals{};
};

/// The initiator of one iSCSI function: `function.state<Initiator>()`.
struct Initiator {
    /// On the host "full", the very first function starts with disk0 logged in.
    explicit Initiator(Function& owner);

    /// Null for a handle that names none.
    Session* find(std::uint32_t handle);
    /// A closed, persistent session under the initiator's name, with the lowest qualifier that is free.
    Session& add_session(const std::string& target_name, const Portal& portal = {});
    /// The firmware lists these, then those that discovery found.
    std::vector<KnownTarget> session_targets() const;

    Function& function;
    std::string name;
    std::string alias;
    std::list<Session> sessions;
    std::vector<KnownTarget> discovered;

    std::uint32_t next_handle = 0x101;
};

}  // namespace voka::sim
