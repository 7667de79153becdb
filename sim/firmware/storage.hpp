#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "sim/model/image.hpp"

/// The storage network that all initiators of a host reach: `host.state<Storage>()`.
namespace voka::sim {

struct Portal {
    /// Takes an address record (24 bytes) and a port from a payload.
    static Portal at(const Image& image, std::size_t address_offset, std::size_t port_offset);
    void put(Image& image, std::size_t address_offset, std::size_t port_offset) const;

    bool is_ipv6() const { return address.find(':') != std::string::npos; }
    /// The group tag takes no part.
    bool operator==(const Portal& other) const { return address == other.address && port == other.port; }

    std::string address = "192.0.2.10";  ///< dotted, or IPv6 in its short lower-case form
    unsigned port = 3260;
    unsigned group_tag = 1;
};

struct Credential {
    bool operator==(const Credential&) const = default;

    std::string name{};
    std::string secret{};  ///< any bytes
};

struct LogicalUnit {
    struct Write {
        bool operator==(const Write&) const = default;
        std::uint32_t first_block;
        unsigned count;
    };

    unsigned number = 0;
    std::uint64_t blocks = 2097152;
    std::uint32_t block_size = 512;
    std::string vendor = "TESTSAN";
    std::string product = "VIRTUAL-DISK";
    std::string serial{};
    bool check_condition = false;  ///< refuses every command
    std::vector<Write> writes{};
};

/// What a portal asks of a login, to one of its targets or for discovery.
struct LoginPolicy {
    /// Whether the CHAP values of a login will do. `presented` is empty without CHAP, `expected` without mutual CHAP.
    bool admits(const Credential& presented, const Credential& expected) const;

    Credential incoming{};  ///< what an initiator must present; anything will do while it is empty
    Credential outgoing{};  ///< what the target presents in mutual CHAP
    bool digests = true;    ///< false refuses a login that asks for one
};

struct ScsiTarget {
    bool listens_at(const Portal& portal) const;

    std::string name;
    std::string alias{};
    std::vector<Portal> portals{Portal{}};
    std::vector<LogicalUnit> luns{};
    LoginPolicy policy{};
};

struct Storage {
    /// iqn.2000-01.test:disk0 and disk1.
    Storage();

    /// A target at the usual portal, with LUNs of 1 GiB, 2 GiB and so on.
    ScsiTarget& add(const std::string& name, unsigned lun_count = 2);
    /// Null when there is none of that name.
    ScsiTarget* find(std::string_view name);
    /// Whether anything listens there.
    bool reaches(const Portal& portal) const;

    std::deque<ScsiTarget> targets;
    LoginPolicy discovery{};
};

}  // namespace voka::sim
