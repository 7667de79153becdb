// The port groups of an adapter, with what about them is read only once.
#include "firmware/wire/dcbx.hpp"
#include "firmware/wire/phy.hpp"
#include "firmware/wire/port.hpp"
#include "frame/handler.hpp"
#include "frame/port_channels.hpp"
#include "port/base_t.hpp"
#include "port/dcbx/application_tlvs.hpp"
#include "port/handlers.hpp"
#include "port/startup.hpp"

namespace voka {
namespace {

// The port numbers for which a VX2's name answer is used; on a higher one the answer leaves
// PortName as it was.
constexpr unsigned kVx2Ports = 2;

// Keyed by the interface type number in the PHY details, and looked up by exact value.
constexpr Named kInterfaceTypes[] = {
    {0, "CX4_10GB_TYPE"},   {1, "XFP_10GB_TYPE"},  {2, "SFP_1GB_TYPE"},    {3, "SFP_PLUS_10GB_TYPE"},
    {4, "KR_10GB_TYPE"},    {5, "KX4_10GB_TYPE"},  {6, "BASET_10GB_TYPE"}, {7, "BASET_1000_TYPE"},
    {8, "BASEX_1000_TYPE"}, {9, "SGMII_TYPE"},     {10, "QSFP_TYPE"},      {11, "KR4_TYPE"},
    {12, "KR2_TYPE"},       {13, "Not Supported"},
};

// One bit for each speed, so a mask can name several: 0x0c stands for 1Gb and 10Gb together.
constexpr Named kSpeedBits[] = {
    {0x01, "10Mb"}, {0x02, "100Mb"}, {0x04, "1Gb"}, {0x08, "10Gb"}, {0x10, "20Gb"}, {0x20, "40Gb"},
};

// An unrecognised chip returns before any command is sent. A failed query only records its status,
// and the building of the port goes on.
void VOKA_update_portname(const Function& function, Chip chip, Node& port) {
    if (chip == Chip::unrecognised) return;
    if (vm_flag) set_prop_val(port, "PortName", kNotAvailable);

    GET_PORT_NAME_PARAMS names{};
    // Both commands fill the same structure, so only the choice of command depends on the chip.
    if ((chip == Chip::vx2 ? ioctl_get_port_name : ioctl_get_port_name_v1)(function, names) != kSuccess) {
        record(VOKA_STATUS_GET_PORT_NAME);
    } else if (chip != Chip::vx2 || function.port < kVx2Ports) {
        // The answer holds one character for each port, and the name is a text of just that
        // character: port 1 takes port_name[1].
        set_prop_val(port, "PortName", std::string(1, names.port_name[function.port]));
    }
}

// A failed query shows as kNotAvailable here and records no status of its own, unlike the name and
// speed queries.
void VOKA_update_interfacetype(const Function& function, Node& port) {
    GET_PHY_DETAILS_PARAMS phy{};
    if (ioctl_get_phy_details(function, phy) != kSuccess) {
        set_prop_val(port, "InterfaceType", kNotAvailable);
        return;
    }
    log_info("%s:interface type = %d\n", __func__, phy.interface_type.value());
    set_prop_val(port, "InterfaceType", name_of(kInterfaceTypes, phy.interface_type));
}

std::string speed_list(unsigned speeds) {
    // An empty mask has no bit to name, so it gets the text "0" instead of a list.
    return speeds == 0 ? "0" : names_of_bits(kSpeedBits, speeds);
}

// Fills the automatic and the forced speed list together. A failed query records a status and
// leaves both properties untouched, while details without speed masks set both to kNotAvailable.
void VOKA_update_speed_props(const Function& function, Chip chip, Node& port) {
    GET_PHY_DETAILS_PARAMS phy{};
    // A VX2 is not asked at all. `phy` then stays zeroed, and the test of the chip below returns
    // before its speed masks are used.
    if (chip != Chip::vx2) {
        const Status status = ioctl_get_phy_details(function, phy);
        log_info("%s:Status of ioctl_get_phy_details = %d\n", __func__, status);
        if (status != kSuccess) {
            record(VOKA_STATUS_PHY_DETAILS_FAILED);
            return;
        }
    }
    // The two speed masks count only when the answer carries the kExtendedPhyDetails mark.
    if (chip == Chip::vx2 || phy.extended_phy_details != kExtendedPhyDetails) {
        set_prop_val(port, "ANSpeedsSupported", kNotAvailable);
        set_prop_val(port, "ForceSpeedsSupported", kNotAvailable);
        return;
    }
    const unsigned automatic = phy.auto_speeds_supported;
    const std::string automatic_list = speed_list(automatic);
    log_info("%s:auto_speeds_supported = %d\n", __func__, automatic);
    log_info("%s:temp_speed_supported for Auto = %s\n", __func__, automatic_list.c_str());
    set_prop_val(port, "ANSpeedsSupported", automatic_list);
    const unsigned fixed = phy.fixed_speeds_supported;
    const std::string fixed_list = speed_list(fixed);
    log_info("%s:fixed_speeds_supported = %d\n", __func__, fixed);
    log_info("%s:temp_speed_supported for Force = %s\n", __func__, fixed_list.c_str());
    set_prop_val(port, "ForceSpeedsSupported", fixed_list);
}

// Each constructor names the subgroup it builds within, so one loop serves the three views. Every
// view gets kPriorityGroups groups, made by calling its constructor that many times.
void create_priority_groups(Node& port) {
    Node& views = subgroup(port, "DCBX/PriorityGroups");
    for (const Constructor& initialize :
         {initialize_AdministratorPGSetting_PG, initialize_OperationalPGSettings_PG, initialize_PeerPGSetting_PG}) {
        Node& view = subgroup(views, initialize.within);
        for (unsigned group = 0; group < kPriorityGroups; ++group) initialize(view);
    }
}

// Creates the port's group first, as each later step writes into it or below it. If that fails,
// nothing else is done for this port.
void build_port(const Function& function, Chip chip) {
    Node* port = initialize_PortDiscoveryAndConfiguration(*function.adapter);
    if (port == nullptr) {
        log_critical("%s:Failed to initialize PortDiscoveryAndConfiguration group.\n",
                     "VOKA_get_port_discovery_config");
        return;
    }
    // The number must be stored on the group, as the channel handler below reads it back and the
    // link code finds a port's group by it.
    set_prop_val(*port, "PortNumber", function.port);
    port->handle() = function.group->handle();

    // Without a determined chip, name, interface type and speeds are left out, but the counter
    // state, priority groups and TLVs are still built.
    if (chip != Chip::undetermined) {
        VOKA_update_portname(function, chip, *port);
        VOKA_update_interfacetype(function, *port);
        VOKA_update_speed_props(function, chip, *port);
    }
    VOKA_update_is_clear_counter(function, *port);

    create_priority_groups(*port);
    // A failure here ends only this port: its channels are not read, and the caller goes on with
    // the next port number.
    if (discover_application_tlvs(*port) != kSuccess) return;
    if (chip == Chip::vx3 || chip == Chip::zephrin) VOKA_get_multi_channels_info(*port);
}

/// The kind of the function group that serves a port, as the adapter's port bitmap holds it.
int port_bitmap_entry(const Node& function_group) {
    // Any name other than the two tested here gives 4.
    if (function_group.name() == "iSCSIPhysicalHBA") return 1;
    return function_group.name() == "NICPhysicalHBA" ? 2 : 4;
}

}  // namespace

// Builds a group for every port number that has a function. The chip is determined once for the
// whole adapter, and the result is kSuccess even when a port could not be built fully.
Status VOKA_get_port_discovery_config(Node& adapter) {
    const Chip chip = get_vx_type(adapter);
    for (unsigned number = 0; number < kMaxPorts; ++number) {
        const auto function = Function::on_port(adapter, number);
        // A number without a function is passed over and does not end the search, since a higher
        // one may still have a function.
        if (!function) continue;
        log_debug("%s:j = %d phba = %s%d bitmap = %d\n", __func__, number, std::string(function->group->name()).c_str(),
                  function->group->instance(), port_bitmap_entry(*function->group));
        build_port(*function, chip);
    }
    return kSuccess;
}

// The handler gets the ChannelManagement group, so the port is its parent. The number serves only
// the log line, yet a port whose number cannot be read ends the call before its channels are
// rebuilt.
Status group_Tarvex_PortDiscoveryAndConfiguration_ChannelManagement(Node& group) {
    const auto number = read_property(group.parent(), "PortNumber");
    if (!number) return kFailed;
    log_info("%s:port number is %d\n", __func__, leading_int(*number));
    rebuild_channels(group.parent());  // a failure shows in the last status only
    return kSuccess;
}

}  // namespace voka
