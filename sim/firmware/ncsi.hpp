#pragma once

#include "sim/model/host.hpp"
#include "sim/model/image.hpp"

namespace voka::sim {

/// An adapter's sideband to the server's management controller.
struct Ncsi {
    explicit Ncsi(const Adapter& adapter);

    unsigned state = 1;      ///< supported
    unsigned handshake = 0;  ///< succeeded
    // 32 bytes each.
    Image static_settings;
    Image dynamic_settings;
};

}  // namespace voka::sim
