// LLDP: what a port says about itself, what its link partner says, and the counters.
#include "firmware/wire/lldp.hpp"

#include <cstdint>

#include "frame/handler.hpp"
#include "port/handlers.hpp"

namespace voka {
namespace {

// Shown for a number or bit that the tables below do not hold.
constexpr char kUnknown[] = "Unknown";

// The numbering is that of IEEE 802.1AB.
constexpr Named kChassisTypes[] = {
    {1, "Chassis Component"}, {2, "Interface Alias"}, {3, "Port Component"},   {4, "MAC Address"},
    {5, "Network Address"},   {6, "Interface Name"},  {7, "Locally Assigned"},
};
// Ports need a table of their own because the same number means something else for a chassis: 3 is
// a MAC address here, but a port component there.
constexpr Named kPortTypes[] = {
    {1, "Interface Alias"}, {2, "Port Component"},   {3, "MAC Address"},      {4, "Network Address"},
    {5, "Interface Name"},  {6, "Agent Circuit Id"}, {7, "Locally Assigned"},
};
// These are bits, not consecutive numbers, and a lookup matches one exact value, so a mask has to
// be reduced to a single bit first.
constexpr Named kCapabilities[] = {
    {0x01, "Other"},  {0x02, "Repeater"},  {0x04, "Bridge"}, {0x08, "WLAN"},
    {0x10, "Router"}, {0x20, "Telephone"}, {0x40, "Docsis"}, {0x80, "Station"},
};

// Ties a property's name to the place of its switch: the member pointer picks the byte within
// LLDP_SWITCHES, and `bit` the position within that byte.
struct Switch {
    std::string_view name;
    u8 LLDP_SWITCHES::*byte;
    unsigned bit;
};
// TxState and RxState share one byte, at bits 0 and 1, so a change to either must keep the other.
// Both the get and the set go by this table, and the names must equal the property names.
constexpr Switch kSwitches[] = {
    {"TxState", &LLDP_SWITCHES::port_config_admin_status, 0},
    {"RxState", &LLDP_SWITCHES::port_config_admin_status, 1},
    {"PortDescriptionTLV", &LLDP_SWITCHES::port_description_tx_status, 0},
    {"SystemNameTLV", &LLDP_SWITCHES::system_name_tx_status, 0},
    {"SystemDescriptionTLV", &LLDP_SWITCHES::system_description_tx_status, 0},
    {"SystemCapabilitiesTLV", &LLDP_SWITCHES::system_capabilities_tx_status, 0},
};

// Pairs each property name with the field that holds its counter, so the stats handler needs no
// code for a single counter.
constexpr std::pair<std::string_view, le32 LLDP_GET_LLDP_STATS::*> kCounters[] = {
    {"TxPacketCount", &LLDP_GET_LLDP_STATS::num_tx_packets},
    {"RxPacketCount", &LLDP_GET_LLDP_STATS::num_rx_packets},
    {"UnrecognizedTLVs", &LLDP_GET_LLDP_STATS::num_tlvs_unrecognised},
    {"NumPacketsDropped", &LLDP_GET_LLDP_STATS::num_packets_dropped},
    {"OrganizationalTLVCount", &LLDP_GET_LLDP_STATS::num_org_tlvs},
};

u32 lowest_bit(u32 mask) {
    // Adding 1 to the complement gives the two's complement negative, which shares only the lowest
    // set bit with the mask: 0x14 gives 0x04. A mask of 0 stays 0.
    return mask & (~mask + 1);
}

// The peer's texts come off the wire: they may fill their fields, and hold anything.
void show_identity(Node& group, const LLDP_GET_LLDP_CFG_PARAMS& config) {
    log_info("In %s, chassis type = %d.\n", "get_lldp_props", config.chassis_id_type.value());
    set_prop_val(group, "ChassisType", name_of(kChassisTypes, config.chassis_id_type, kUnknown));
    set_prop_val(group, "PortType", name_of(kPortTypes, config.port_id_type, kUnknown));
    // Only the lowest capability is shown: a system that reports 0x14, bridge and router, appears
    // as "Bridge". With no bit set, the text is "Unknown".
    set_prop_val(group, "SystemCapabilities", name_of(kCapabilities, lowest_bit(config.system_capabilities), kUnknown));

    // The log gets a printable form of the peer's text, while the property below keeps the text as
    // it was received.
    log_info("In %s, ChassisId = %s.\n", "get_lldp_props", printable(text_of(config.chassis_id)).c_str());
    set_prop_val(group, "ChassisId", text_of(config.chassis_id));
    set_prop_val(group, "PortId", text_of(config.port_id));
    set_prop_val(group, "PortDescription", text_of(config.port_description));
    set_prop_val(group, "SystemName", text_of(config.system_name));
    set_prop_val(group, "SystemDescription", text_of(config.system_description));
    set_prop_val(group, "TTL", static_cast<std::int32_t>(config.ttl.value()));
}

/// Fills LocalConfiguration or PeerConfiguration from one read.
Status get_lldp_props(const Function& function, Node& group, LLDP_GET_LLDP_CFG_PARAMS& config) {
    // Every group not named LocalConfiguration is read as the peer's.
    const LldpSide side = group.name() == "LocalConfiguration" ? LldpSide::local : LldpSide::peer;
    log_info("In %s, sizeof(LLDP_GET_LLDP_CFG_PARAMS) = %d.\n", __func__, static_cast<int>(sizeof(config)));
    // The read comes before any property is set, so a failure leaves the group as it was.
    if (const Status status = ioctl_get_lldp_params(function, side, config); status != kSuccess) {
        log_error("In %s, ioctl_get_lldp_params failed.\n", __func__);
        record(VOKA_STATUS_GET_LLDP_FAILED);
        return status;
    }

    // The switches are settings of this port, so only the local side shows them.
    if (side == LldpSide::local) {
        for (const auto& [name, byte, bit] : kSwitches) {
            set_prop_val(group, name, enabled_disabled(bits(config.switches.*byte, bit) != 0));
        }
    }
    show_identity(group, config);
    return kSuccess;
}

/// The set of handle_LLDP_properties, which its log lines name. The firmware takes the six switches together, so the
/// others are read again just before the write.
Status set_switch(const Function& function, Node& property, const Value& value) {
    constexpr char kHandler[] = "handle_LLDP_properties";
    // A value equal to the current one, upper and lower case aside, ends in success without a
    // write to the firmware.
    const auto current = read_property(property.parent(), property.name());
    if (!current) return kFailed;
    if (iequals(value, *current)) {
        log_info("In %s, The property is already set with this value.\n", kHandler);
        return kSuccess;
    }
    // A replayed save may hold the read-only properties too: they change no switch, and the switches go back as read.
    const Switch* row = std::ranges::find(kSwitches, property.name(), &Switch::name);
    // A property missing from the table, such as ChassisId, leaves `row` at the end of the table,
    // where it must not be dereferenced. The uses of `row` below therefore depend on this flag.
    const bool is_switch = row != std::end(kSwitches);
    const auto enable = is_switch ? switch_of(property, value) : std::optional<bool>(false);
    if (!enable) return kFailed;

    LLDP_GET_LLDP_CFG_PARAMS config{};
    if (const Status status = ioctl_get_lldp_params(function, LldpSide::local, config); status != kSuccess) {
        log_info("In %s, ioctl_get_lldp_params failed.\n", kHandler);
        record(VOKA_STATUS_GET_LLDP_FAILED);
        return status;
    }
    // The copy starts from the fresh read, so the five switches that are not being set go back
    // unchanged.
    LLDP_SWITCHES switches = config.switches;
    // Only the row's bit changes: turning RxState on in a byte of 0x01 gives 0x03, and TxState
    // stays on.
    if (is_switch) switches.*row->byte = static_cast<u8>(with_bits(switches.*row->byte, row->bit, 1, *enable ? 1 : 0));
    const Status status = ioctl_set_lldp_params.send(function, LLDP_SET_LLDP_CFG_PARAMS{.switches = switches});
    if (status != kSuccess) {
        log_error("In %s, ioctl_set_lldp_params failed.\n", kHandler);
        record(VOKA_STATUS_SET_LLDP_FAILED);
        return status;
    }
    // Stored only after the firmware took the switches, so a failed write does not show a value
    // that is not in force.
    property.set_value(value);
    return kSuccess;
}

}  // namespace

// On a virtual machine both gets and sets are refused before a function is looked up. Elsewhere, a
// get refreshes the property's whole group with one command and then answers from it.
Status handle_LLDP_properties(Node& property, Value& value, Operation operation) {
    if (vm_flag) return refuse_on_vm(value);
    const auto function = Function::serving(property);
    if (!function) return kFailed;

    if (operation == Operation::set) return set_switch(*function, property, value);

    LLDP_GET_LLDP_CFG_PARAMS config{};
    if (const Status status = get_lldp_props(*function, property.parent(), config); status != kSuccess) {
        log_error("In %s, get_lldp_props failed.\n", __func__);
        return status;
    }
    return answer_cached(property, value);
}

// One command fetches all the counters, and asking for any of them refreshes the whole group, so
// the values stored together come from the same answer.
Status handle_lldp_stats_props(Node& property, Value& value, Operation) {
    if (vm_flag) return refuse_on_vm(value);
    const auto function = Function::serving(property);
    if (!function) return kFailed;

    LLDP_GET_LLDP_STATS stats{};
    if (const Status status = ioctl_get_lldp_stats(*function, stats); status != kSuccess) {
        log_error("ioctl_get_lldp_stats failed.\n");
        record(VOKA_STATUS_GET_LLDP_STATS_FAILED);
        return status;
    }
    // Reached only after a successful read, so a failure leaves the earlier counters standing and
    // does not put zeros in their place.
    for (const auto& [name, counter] : kCounters) set_prop_val(property.parent(), name, stats.*counter);
    return answer_cached(property, value);
}

}  // namespace voka
