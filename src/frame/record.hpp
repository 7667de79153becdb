// What discovery learned about the host. Every handler reads it; only discovery writes it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/address.hpp"
#include "host/file.hpp"

namespace voka {

inline constexpr int kMaxAdapters = 16;
inline constexpr std::size_t kMaxFunctions = 128;

struct NicRecord {
    std::string ifname;
    std::optional<PciAddress> address;
    int valid_lhba = 0;  ///< its virtual functions, when the tree was built
};

struct IscsiRecord {
    FileDescriptor device;              ///< under the maker's driver
    std::optional<PciAddress> address;  ///< under the in-box driver
};

/// A function's `vx_port_number` is its position in the list of its kind, from 1.
struct voka_global {
    FileDescriptor nic_socket;  ///< under the maker's drivers
    std::vector<NicRecord> nic;
    std::vector<IscsiRecord> iscsi;

    unsigned generation = 0;  ///< rises with every start: what was cached under another is stale
};

extern voka_global& voka_glob;

// Detection sets these, and nothing clears them.
inline bool VOKA_NIC_INBOX_DRIVER_LOADED = false;    ///< the distribution's ri2rov
inline bool VOKA_NIC_LEGACY_DRIVER_LOADED = false;   ///< the maker's build of ri2rov
inline bool VOKA_ISCSI_INBOX_DRIVER_LOADED = false;  ///< the distribution's de2diziv
inline bool OPEN_ISCSI_DRIVER_LOADED = false;        ///< the initiator is driven through iscsiadm
inline bool vm_flag = false;                         ///< a virtual machine, on virtual functions

/// The module that drives the NIC functions in the mode that was detected.
const char* nic_driver_name();

}  // namespace voka
