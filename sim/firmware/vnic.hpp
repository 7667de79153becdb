#pragma once

#include <string>

#include "sim/model/host.hpp"

namespace voka::sim {

/// A function as a virtual NIC of its port.
struct Vnic {
    explicit Vnic(const Function& function) : name("vnic" + std::to_string(function.number)) {}

    bool enabled = false;
    std::string name;
};

}  // namespace voka::sim
