#pragma once

#include <string>

#include "sim/model/host.hpp"

namespace voka::sim {

/// A function as a virtual NIC of its port.
struct Vnic {
    explicit Vnic(const Function& function) : name("vnic" + std::to_string(function.number)) {}

    bool enabled = false;
    std::string name;
    unsigned outer_vlan = 101;
    // In steps of 10 Mbit/s.
    unsigned min_bandwidth = 250;
    unsigned max_bandwidth = 1000;
};

}  // namespace voka::sim
