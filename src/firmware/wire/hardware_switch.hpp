// The switch inside the adapter, which forwards between the functions of a port (opcodes 152 and 153).
#pragma once

#include "base/bytes.hpp"

namespace voka {

/// What a request is about.
struct SwitchPort {
    static constexpr u8 kPhysicalPort = 0x80;
    le16 intf_pport_id;
    u8 rsvd0;
    u8 flags;
};
static_assert(sizeof(SwitchPort) == 4);

enum PortForwarding : u32 { kForwardInAdapter = 2, kForwardVepa = 3 };

/// The answer to a SwitchPort.
struct GET_HSW_CONFIG_PARAMS {
    static constexpr unsigned kForwardingBit = 6;
    static constexpr unsigned kForwardingWidth = 3;

    le32 settings;
    le16 queue_and_interface_ids[6];

    u32 port_fwd_type() const { return bits(settings, kForwardingBit, kForwardingWidth); }
    void set_port_fwd_type(PortForwarding type) {
        settings = with_bits(settings, kForwardingBit, kForwardingWidth, type);
    }
};
static_assert(sizeof(GET_HSW_CONFIG_PARAMS) == 16);

struct SET_HSW_CONFIG_PARAMS {
    SwitchPort port;
    GET_HSW_CONFIG_PARAMS config;
};
static_assert(sizeof(SET_HSW_CONFIG_PARAMS) == 20);

}  // namespace voka
