#pragma once

/// A port's link. Whether it is up, and how fast, is in `Port` itself.
namespace voka::sim {

/// Of a function.
struct LogicalLink {
    bool up = true;           ///< while the port's link is up too
    unsigned limit_mbps = 0;  ///< 0 for no limit
};

/// Of a port.
struct LinkSettings {
    bool enabled = true;
    unsigned speed_code = 0;  ///< all supported speeds
    unsigned dac_cable_length = 0;
    unsigned tx_flow_control = 1;
    unsigned rx_flow_control = 1;
    unsigned tx_throttle = 2;
};

/// Of a port.
struct Beacon {
    bool lit = false;
};

}  // namespace voka::sim
