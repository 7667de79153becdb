#pragma once

#include <cstdint>
#include <string>

namespace voka::sim {

/// An adapter's further attributes. The versions of its boot code are fixed, and all differ.
struct AdditionalAttributes {
    std::uint16_t ipl_file_number = 0;
    std::uint8_t ipl_file_version = 0;
    std::string ipl_file_name = "TSR2PA01";
    std::uint8_t temperature = 54;
    std::string phy_version = "1.69.4";
    std::string phy_crc_label = "5A3C";
};

}  // namespace voka::sim
