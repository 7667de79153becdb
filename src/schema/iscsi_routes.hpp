// The route and ARP tables of an iSCSI port.
#pragma once

#include "iscsi/handlers.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kRouteTableEntryRows[] = {
    read_only("Destination", ip_address(0, 16), "0.0.0.0", "The destination address of the route."),
    read_only("SubnetMask", subnet_mask(0, 255), "255.255.255.0", "The subnet mask of the route."),
    read_only("Gateway", ip_address(1, 64), "0.0.0.0", "The gateway of the route."),
};
inline constexpr Descriptor kRouteTableEntry =
    group_type("RouteTableEntry", 1024,
               "This group represents a route table entry in the Tessara iSCSI initiator firmware. This entry is "
               "obtained by VOKA during initialization and cached in VOKA. The OEMKVRefreshRouteTableEntry command "
               "available in RouteTable group, has to be run to refresh the entries.",
               kRouteTableEntryRows);

inline constexpr Parameter kAddRouteTableEntryParameters[] = {
    mandatory("Destination", ip_address(0, 16),
              "This parameter specifies the IP address of the entry to be entered in the route table."),
    mandatory("SubnetMask", subnet_mask(0, 255),
              "This parameter specifies the Subnet mask of the entry to be entered in the route table."),
    mandatory("Gateway", ip_address(1, 64),
              "This parameter specifies the Gateway address of the entry to be entered in the route table."),
};

inline constexpr Parameter kDeleteRouteTableEntryParameters[] = {
    mandatory("InstanceNumber", integer(0, 1023),
              "This parameter specifies the number of the route table entry to be deleted."),
};

inline constexpr Descriptor kRouteTableRows[] = {
    action("AddRouteTableEntry",
           "This command adds a user specified entry to the Tessara iSCSI initiator route table. A maximum of 16 "
           "static routes can be added for all the physical HBAs within a Tessara controller and any attempts to add "
           "more than 16 static routes will result in failure. To add an entry to the route table, specify an "
           "IPAddress, Subnet mask, and Gateway address as required parameters. Example: OEMKVAddRouteTableEntry "
           "-OEMKVparams IPAddress=\"10.12.0.1\",SubnetMask=\"255.255.255.0\",Gateway=\"10.12.2.62\". Duplicate "
           "entries are not allowed across any physical HBA within the Tessara controller and attempts to add "
           "duplicates will result in a failure. The IP Destination and Gateway entries for a user-configured static "
           "route entry must be unique to any other entry. The IP Destination for a static route entry should not "
           "match the IP destination of an existing route entry for a given physical HBA. If such an entry is added, "
           "it will get added with the same subnet mask as that of the existing entry and will be considered a "
           "misconfiguration. However, the IP destination of a static route entry can match the IP destination of a "
           "route entry for a different physical HBA. Static route entries are persisted across reboots and will be "
           "available until they are deleted manually. When a valid static route entry is added to a physical HBA, the "
           "corresponding kernel device for the physical HBA wil lbe used to add the entry to the network kernel.",
           do_AddRouteTableEntry, kAddRouteTableEntryParameters),
    action("DeleteRouteTableEntry",
           "This command deletes entries from the route table of the Tessara iSCSI initiator. Static route entries are "
           "persisted across reboots and will be available until they are deleted manually. Specify the entry number "
           "to be deleted. Example: OEMKVDeleteRouteTableEntry -OEMKVparams InstanceNumber=\"5\".",
           do_DeleteRouteTableEntry, kDeleteRouteTableEntryParameters),
    action("RefreshRouteTableEntry",
           "This command will refresh the current route table entries from the Tessara firmware.",
           do_RefreshRouteTableEntry),
    holds(kRouteTableEntry),
};
inline constexpr Descriptor kRouteTable = group(
    "RouteTable",
    "This group contains the route table entries for the Tessara iSCSI initiator firmware. These entries are obtained "
    "by VOKA during initialization and cached in VOKA. A maximum of 16 static routes can be added for all the physical "
    "HBAs within a Tessara controller and any attempts to add more than 16 static routes will result in failure. The "
    "OEMKVRefreshRouteTableEntry command available in this group, has to be run to refresh the entries.",
    kRouteTableRows);

inline constexpr Descriptor kArpTableEntryRows[] = {
    read_only("IPAddress", ip_address(0, 16), "0.0.0.0", "The IP address of the neighbour."),
    read_only("MACAddress", kMacText, "00:00:00:00:00:00", "The MAC address of the neighbour."),
};
inline constexpr Descriptor kArpTableEntry =
    group_type("ARPTableEntry", 64,
               "This group instance corresponds to a ARP Table Entry for the Tessara iSCSI initiator firmware. This "
               "entry is obtained by VOKA during initialization and cached in VOKA. OEMKVRefreshARPTableEntry command, "
               "available in ARPTable group, has to be run to refresh the entries.",
               kArpTableEntryRows);

inline constexpr Parameter kAddArpTableEntryParameters[] = {
    mandatory("IPAddress", ip_address(0, 16),
              "This parameter specifies the IP address of the entry to be added to the ARP table."),
    mandatory("MACAddress", kMacText,
              "This parameter specifies the MAC address of the entry to be added to the ARP table."),
};

inline constexpr Parameter kDeleteArpTableEntryParameters[] = {
    mandatory("InstanceNumber", integer(0, 63), kInstanceNumberHelp),
};

inline constexpr Descriptor kArpTableRows[] = {
    action("AddARPTableEntry", "This command will add an entry into the ARP table of the Tessara iSCSI initiator.",
           do_AddARPTableEntry, kAddArpTableEntryParameters),
    action("DeleteARPTableEntry", "This command will delete the given ARP table entry.", do_DeleteARPTableEntry,
           kDeleteArpTableEntryParameters),
    action("RefreshARPTableEntry", "This command will refresh the current ARP table entries from the Tessara firmware.",
           do_RefreshARPTableEntry),
    holds(kArpTableEntry),
};
inline constexpr Descriptor kArpTable =
    group("ARPTable",
          "This group contains the ARP table entries for the Tessara iSCSI initiator firmware. These entries are "
          "obtained by VOKA during initialization and cached in VOKA. OEMKVRefreshARPTableEntry command, available in "
          "this group, has to be run to refresh the entries.",
          kArpTableRows);

}  // namespace voka::schema
