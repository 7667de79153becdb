// The link configurations of an adapter: how many ports it has, and of which kind.
#pragma once

#include "adapter/handlers.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kLinkConfigRows[] = {
    read_only("LinkConfigID", integer(0, 32), "0",
              "The number by which the SetLinkConfigID command selects this link configuration."),
    read_only("LinkConfigDescription", text(1, 32), "",
              "This property contains a 32-byte ascii string describing the attributes of the Link Configuration e.g. "
              "4 x 10 Gbps SFP+. The string will be null terminated.  Thus the maximum ascii string is 31 characters "
              "plus the null terminator."),
};
inline constexpr Descriptor kLinkConfig =
    group_type("LinkConfig", 32, "This group represents number of Link Configuration which are enabled on the adapter.",
               kLinkConfigRows);

inline constexpr Parameter kSetLinkConfigIdParameters[] = {
    mandatory("LinkConfigID", integer(0, 32),
              "This parameter specifies the Link Config ID to be used as the active link configuration the next time "
              "the physical device power-cycles or encounters a PCI fundamental reset. The Link Config ID identifies "
              "the number and type of ports for the physical device."),
};

inline constexpr Descriptor kLinkReconfigurationRows[] = {
    read_only(
        "ActiveLinkConfigID", integer(0, 32), "0",
        "This property the specifies Link Config ID of the link configuration that is currently active on the Physical "
        "Device. Devices that do not support link reconfigurability will report 0 in this property. This property is "
        "supported only on Zephrin adapter. On VXx/Pellion adapters value of this property will be N/A."),
    read_only("ConfiguredLinkConfigID", integer(0, 32), "0",
              "This property specifies the Link Config ID of the link configuration that will be configured on the "
              "device on the next Physical Device Reset. Devices that do not support link reconfigurability will "
              "report 0 in this property. This property is supported only on Zephrin adapter. On VXx/Pellion adapters "
              "value of this property will be N/A.",
              handle_ConfiguredLinkConfigID),
    action("SetLinkConfigFactoryDefaults",
           "This command is used to reset the adapter to the factory default link configuration.",
           do_SetLinkConfigFactoryDefaults),
    action("SetLinkConfigID",
           "This command is used to assign Link Config mode that is to be active on the Physical Device.",
           do_SetLinkConfigID, kSetLinkConfigIdParameters),
    holds(kLinkConfig),
};
inline constexpr Descriptor kLinkReconfiguration =
    group("LinkReconfiguration", "This group contains the Link Re-configuration details.", kLinkReconfigurationRows);

}  // namespace voka::schema
