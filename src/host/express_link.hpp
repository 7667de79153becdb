// The PCI Express link that a function has negotiated, in the words of lspci.
#pragma once

#include <string>
#include <string_view>

namespace voka {

/// Both are empty when lspci does not tell.
struct ExpressLink {
    std::string speed;  ///< "8GT/s", or "unknown"
    std::string width;  ///< "x8"

    /// Takes the "LnkSta:" line of "lspci -vvv", or the last "Link:" line of its old versions.
    static ExpressLink parse(std::string_view output);
    /// `slot` is "[DOMAIN:]BUS:DEVICE.FUNCTION".
    static ExpressLink of(const std::string& slot);
};

}  // namespace voka
