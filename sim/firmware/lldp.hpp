#pragma once

#include <string>

#include "sim/model/host.hpp"
#include "sim/model/image.hpp"

namespace voka::sim {

/// What one end of a link advertises.
struct LldpIdentity {
    unsigned chassis_type;
    std::string chassis_id;
    unsigned port_type;
    std::string port_id;
    std::string port_description;
    std::string system_name;
    std::string system_description;
    unsigned capabilities;
    unsigned ttl = 120;
};

/// Of a port, and of the switch at the other end of its link.
struct Lldp {
    explicit Lldp(Port& port);

    Bytes switches{3, 1, 1, 1, 1, 0};  ///< the first bytes of the read and of the write
    LldpIdentity local;
    LldpIdentity peer;
};

}  // namespace voka::sim
