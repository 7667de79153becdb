// The constructors of the group types. Each finds its type's table through the parent that it is given.
#pragma once

#include <string_view>

#include "tree/lookup.hpp"
#include "tree/tree.hpp"

namespace voka {

struct Constructor {
    std::string_view type;
    std::string_view within = "";  ///< tells apart types that share a name

    /// The new instance with its whole subtree; null for a wrong parent, or one with no number left.
    /// An instance made on behalf of `origin` remembers that call, and is part of the saved configuration.
    Node* operator()(Node& parent, const Call* origin = nullptr) const {
        if (!within.empty() && enclosing(parent, within) == nullptr) return nullptr;
        return tree().create_instance(parent, type, origin);
    }
};

inline constexpr Constructor initialize_Tarvex{"Tarvex"};
inline constexpr Constructor initialize_PortDiscoveryAndConfiguration{"PortDiscoveryAndConfiguration"};
inline constexpr Constructor initialize_NICPhysicalHBA{"NICPhysicalHBA"};
inline constexpr Constructor initialize_NICLogicalHBA{"NICLogicalHBA"};
inline constexpr Constructor initialize_iSCSIPhysicalHBA{"iSCSIPhysicalHBA"};
inline constexpr Constructor initialize_LogicalHBA{"LogicalHBA"};
inline constexpr Constructor initialize_Target{"Target"};
inline constexpr Constructor initialize_TargetPortal{"TargetPortal"};
inline constexpr Constructor initialize_Session{"Session"};
inline constexpr Constructor initialize_Connection{"Connection"};
inline constexpr Constructor initialize_LUN{"LUN"};
inline constexpr Constructor initialize_SendTargetPortal{"SendTargetPortal"};
inline constexpr Constructor initialize_RouteTableEntry{"RouteTableEntry"};
inline constexpr Constructor initialize_ARPTableEntry{"ARPTableEntry"};
inline constexpr Constructor initialize_iSNSServer{"iSNSServer"};
inline constexpr Constructor initialize_LinkConfig{"LinkConfig"};
inline constexpr Constructor initialize_Profile{"Profile"};
inline constexpr Constructor initialize_Profile_Protocol{"Protocol"};
inline constexpr Constructor initialize_ActiveProfile_Port{"Port", "ActiveProfile"};
inline constexpr Constructor initialize_ActiveProfile_Port_Function{"Function", "ActiveProfile"};
inline constexpr Constructor initialize_ConfiguredProfile_Port{"Port", "ConfiguredProfile"};
inline constexpr Constructor initialize_ConfiguredProfile_Port_Function{"Function", "ConfiguredProfile"};
inline constexpr Constructor initialize_NCSIStaticConfiguration{"NCSIStaticConfiguration"};
inline constexpr Constructor initialize_NCSIDynamicConfiguration{"NCSIDynamicConfiguration"};
inline constexpr Constructor initialize_ExtFATModule{"ExtFATModule"};
inline constexpr Constructor initialize_ExtFATMode{"ExtFATMode"};
inline constexpr Constructor initialize_EventLogEntry{"EventLogEntry"};
inline constexpr Constructor initialize_Channel{"Channel"};
inline constexpr Constructor initialize_AdministratorPGSetting_PG{"PG", "AdministratorPGSetting"};
inline constexpr Constructor initialize_PeerPGSetting_PG{"PG", "PeerPGSetting"};
inline constexpr Constructor initialize_OperationalPGSettings_PG{"PG", "OperationalPGSettings"};
inline constexpr Constructor initialize_AdministratorTLVSetting_ApplicationTLV{"ApplicationTLV",
                                                                               "AdministratorTLVSetting"};
inline constexpr Constructor initialize_PeerTLVSetting_ApplicationTLV{"ApplicationTLV", "PeerTLVSetting"};
inline constexpr Constructor initialize_OperationalTLVSettings_ApplicationTLV{"ApplicationTLV",
                                                                              "OperationalTLVSettings"};

}  // namespace voka
