#pragma once

namespace voka::sim {

/// What the NIC driver's online self-test finds on an adapter.
struct SelfTest {
    int error = 0;  ///< a negative errno when the driver cannot reach the firmware: -1, -5 or -16
};

}  // namespace voka::sim
