// The rules and row builders that every table of the schema uses.
//
// A table lists a group's children in the order in which they are made. Clients read every cell as it stands here, so
// bounds that are never applied, defaults outside their bounds and the spelling of texts are part of the interface.
#pragma once

#include <climits>
#include <string_view>

#include "tree/descriptor.hpp"

namespace voka::schema {

inline constexpr Rule kYesNo = one_of("Yes,No", 2, 3);
inline constexpr Rule kTrueFalse = one_of("True,False", 4, 5);
inline constexpr Rule kEnabledDisabled = one_of("Enabled,Disabled", 7, 8);
inline constexpr Rule kMacText = text(17, 17);
inline constexpr Rule kCounter = integer(0, INT_MAX);
inline constexpr Rule kTcpPort = integer(1024, 65535);
inline constexpr Rule kFileName = text(3, 255);
inline constexpr Rule kHexSegment = text(0, 256);
inline constexpr Rule kLinkSpeeds =
    one_of("0 (Link Down),less than 1Mb,less than 1Gb,1Gb,10Gb,20Gb,25Gb,40Gb,100Gb", 3, 13);

inline constexpr std::string_view kInstanceNumberHelp =
    "This parameter accepts string input and converts it to an equivalent number and uses that as an instance number.";

/// A property that several groups share, read through this group's handler.
constexpr Descriptor read_through(Descriptor property, PropertyHandler* handler) {
    property.handler = handler;
    return property;
}

/// A property that several groups share, read and set through this group's handler.
constexpr Descriptor set_through(Descriptor property, PropertyHandler* handler) {
    property.access = Access::settable;
    return read_through(property, handler);
}

}  // namespace voka::schema
