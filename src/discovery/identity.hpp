// What tells the functions of one adapter from those of another.
#pragma once

#include <optional>
#include <string>

namespace voka {

/// The serial number of a function whose adapter has none.
inline constexpr char kNoSerialNumber[] = "0";

struct Identity {
    std::optional<unsigned> domain;  ///< unknown for an iSCSI function
    unsigned bus = 0;
    unsigned device = 0;
    std::optional<std::string> serial_number;  ///< an empty one is known too
};

/// On the same bus and domain, the serial number decides; where either is unknown, the device number.
bool same_adapter(const Identity& function, const Identity& adapter);

}  // namespace voka
