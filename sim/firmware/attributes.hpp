#pragma once

#include <cstdint>
#include <string>

#include "sim/model/host.hpp"

namespace voka::sim {

/// What an adapter's controller attributes say beyond the adapter's description.
struct ControllerAttributes {
    explicit ControllerAttributes(const Adapter& adapter);

    std::string manufacturer = "Quenmar Corporation";
    std::string bios_version = "12.0.1110.0";
    std::string boot_code_version = "2.0.282.768";
    std::string ncsi_version = "1.0.1";
    std::uint32_t supported_modes = 0x12;   ///< raw Ethernet, iSCSI initiator
    std::uint32_t functionalities = 0x100;  ///< PHY loopback
    std::uint32_t default_extended_timeout = 30;
    std::uint16_t link_down_timeout = 20;
    std::uint8_t asic_revision = 0x10;
    std::uint8_t asic_generation;
    std::uint8_t status = 0;  ///< working
    std::uint8_t iscsi_features = 0;
    std::uint32_t post_status = 0xc000;  ///< ready
};

}  // namespace voka::sim
