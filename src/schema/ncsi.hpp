// NC-SI, the sideband through which a server's management controller shares the ports.
#pragma once

#include "adapter/handlers.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kEnableWolPort0 =
    read_only("EnableWOLPort0", kYesNo, "No", "Whether wake on LAN is enabled for port 0.");
inline constexpr Descriptor kPort0Mac =
    read_only("Port0MAC", kMacText, "00:00:00:00:00:00",
              "This property displays the MAC address used as magic packet by Tessara port 0 for wake on LAN.");
inline constexpr Descriptor kEnableWolPort1 =
    read_only("EnableWOLPort1", kYesNo, "No", "Whether wake on LAN is enabled for port 1.");
inline constexpr Descriptor kPort1Mac =
    read_only("Port1MAC", kMacText, "00:00:00:00:00:00",
              "This property displays the MAC address used as magic packet by Tessara port 1 for wake on LAN.");
inline constexpr Descriptor kMgmtVlanId =
    read_only("MgmtVLANId", integer(0, 4095), "0", "This property displays the VLAN ID used by the NC-SI protocol.");

inline constexpr Descriptor kNcsiStaticConfigurationRows[] = {
    read_only("PortSwap", kYesNo, "No",
              "Indicates the state of the PortSwap feature of the Tessara controller. This value is displayed for "
              "diagnostic purposes.",
              handle_ncsi_static_configuration),
    read_through(kEnableWolPort0, handle_ncsi_static_configuration),
    read_through(kPort0Mac, handle_ncsi_static_configuration),
    read_through(kEnableWolPort1, handle_ncsi_static_configuration),
    read_through(kPort1Mac, handle_ncsi_static_configuration),
    read_through(kMgmtVlanId, handle_ncsi_static_configuration),
};
inline constexpr Descriptor kNcsiStaticConfiguration =
    group_type("NCSIStaticConfiguration", 1,
               "The data shown here is read-only and updated once, during manufacturing and applicable for an "
               "out-of-box configuration.",
               kNcsiStaticConfigurationRows);

inline constexpr Descriptor kNcsiDynamicConfigurationRows[] = {
    set_through(kEnableWolPort0, handle_ncsi_dynamic_configuration),
    set_through(kPort0Mac, handle_ncsi_dynamic_configuration),
    set_through(kEnableWolPort1, handle_ncsi_dynamic_configuration),
    set_through(kPort1Mac, handle_ncsi_dynamic_configuration),
    set_through(kMgmtVlanId, handle_ncsi_dynamic_configuration),
};
inline constexpr Descriptor kNcsiDynamicConfiguration =
    group_type("NCSIDynamicConfiguration", 1,
               "The out-of-box configuration data in the NCSIStatiConfiguration group may be overridden with the "
               "following user-settable data.",
               kNcsiDynamicConfigurationRows);

inline constexpr Descriptor kNcsiRows[] = {
    read_only("NCSIVersion", text(5, 32), "5", "The NC-SI version that the controller runs.", handle_get_ncsi_version),
    read_only("NCSISupport", one_of("Supported,Not Supported", 9, 13), "Not Supported",
              "This property indicates whether the Tessara controller supports the DMTF Network Controller Sideband "
              "Interface (NC-SI) specification. Valid values are Supported and Not Supported.",
              handle_ncsi_static_configuration),
    read_only("NCSIVXHandShake", one_of("Success,Error,N/A", 6, 9), "Error",
              "This property indicates whether NC-SI is functioning properly on this Tessara controller. If there was "
              "a problem during NC-SI initialization this property will display Error otherwise the property will "
              "display Success. This property applies only for Tessara controllers that support NC-SI.",
              handle_ncsi_static_configuration),
    holds(kNcsiStaticConfiguration),
    holds(kNcsiDynamicConfiguration),
};
inline constexpr Descriptor kNcsi = group("NCSI", "NCSI Group.", kNcsiRows);

}  // namespace voka::schema
