// Profiles, which lay out PCI functions on ports: those offered, the running one and the next one.
#pragma once

#include "adapter/handlers.hpp"
#include "schema/rows.hpp"

namespace voka::schema {

inline constexpr Descriptor kActiveFunctionRows[] = {
    read_only("Protocol", text(0, 8), "NIC", "The protocol that the function runs."),
    read_only("FunctionNumber", integer(0, 64), "0", "The PCI function number."),
    read_only("MACAddress", kMacText, "00:00:00:00:00:00", "The MAC address of the function in the running profile."),
    read_only("SRIOVState", kEnabledDisabled, "Disabled",
              "This property specifies whether SRIOV is enabled, disabled or N/A for this interface.",
              handle_AProf_SRIOVState),
};
inline constexpr Descriptor kActiveFunction =
    group_type("Function", 64, "This group represents available functions for ActiveProfile.", kActiveFunctionRows);

inline constexpr Descriptor kActivePortRows[] = {
    read_only("MCType", one_of("XMC,VCH1,VCH2,FPM,NPAR,BraskFlex,BraskXMC,BraskFlexQBG,None", 3, 7), "None",
              "The multichannel type of the port in the running profile, or None."),
    read_only("MaxStoragePFCount", integer(0, 8), "0", "The largest number of storage functions on the port."),
    read_only("MaxNICPFCount", integer(1, 64), "1", "The largest number of NIC functions on the port."),
    read_only("MaxRoCEPFCount", integer(0, 64), "0", "The largest number of RoCE functions on the port."),
    read_only("MaxiSCSIPFCount", integer(0, 64), "0", "The largest number of iSCSI functions on the port."),
    read_only("MaxFCoEPFCount", integer(0, 64), "0", "The largest number of FCoE functions on the port."),
    holds(kActiveFunction),
};
inline constexpr Descriptor kActivePort =
    group_type("Port", 4, "This group represents available ports for ActiveProfile.", kActivePortRows);

inline constexpr Descriptor kActiveProfileRows[] = {
    read_only("ProfileId", integer(0, 32), "0", "The ID of the running profile."),
    holds(kActivePort),
};
inline constexpr Descriptor kActiveProfile =
    group("ActiveProfile", "This group represents ActiveProfiles on the adapter.", kActiveProfileRows);

inline constexpr Descriptor kConfiguredFunctionRows[] = {
    settable("Protocol", text(0, 8), "NIC", "The protocol that the function will run after the next restart.",
             handle_ConfiguredProfile_Port_Function_Protocol),
    read_only("State", one_of("Enabled,Disabled", 0, 8), "Disabled",
              "Whether the function is enabled in the configured profile."),
    read_only("FunctionNumber", integer(0, 64), "0", "The PCI function number."),
    read_only("MACAddress", kMacText, "00:00:00:00:00:00", "The MAC address of the function in the configured profile.",
              handle_ProfileManagement_ConfiguredProfile_Port_Function_MACAddress),
    settable("SRIOVState", kEnabledDisabled, "Disabled",
             "This property is used to configure SRIOVState and valid value are Enabled or Disabled.",
             handle_CProf_SRIOVState),
    read_only("AvailableProtocols", one_of("NIC,RoCE,FCoE,iSCSI,None", 3, 5), "NIC",
              "The protocols that the function may be given.", handle_AvailableProtocols),
};
inline constexpr Descriptor kConfiguredFunction = group_type(
    "Function", 64, "This group represents available functions for ConfiguredProfile.", kConfiguredFunctionRows);

inline constexpr Descriptor kConfiguredPortRows[] = {
    settable("MCType", one_of("XMC,VCH1,VCH2,FPM,NPAR,BraskXMC,BraskFlex,BraskFlexQBG,None", 3, 7), "None",
             "The multichannel type that the port will use after the next restart.",
             handle_ConfiguredProfile_Port_MCType),
    holds(kConfiguredFunction),
};
inline constexpr Descriptor kConfiguredPort =
    group_type("Port", 4, "This group represents ports for ConfiguredProfile.", kConfiguredPortRows);

inline constexpr Parameter kSetMaxFunctionNumberParameters[] = {
    optional("FunctionNumber", integer(0, 15), "This parameter specifies function number to be configured."),
};

inline constexpr Descriptor kConfiguredProfileRows[] = {
    read_only("IPLMaxFunctionNumber", integer(0, 15), "0",
              "The largest PCI function number that the adapter's initial program load supports.",
              handle_IPLMaxFunctionNumber),
    read_only("SettableMaxFunctionNumber", kYesNo, "No", "Whether the maximum function number can be changed.",
              handle_SettableMaxFunctionNumber),
    read_only("MaxFunctionNumber", integer(0, 15), "0", "The configured maximum PCI function number.",
              handle_MaxFunctionNumber),
    settable("ProfileId", integer(0, 32), "0", "The ID of the profile that takes effect at the next restart.",
             handle_ConfiguredProfile_ProfileId),
    action("SetMaxFunctionNumber", "This command is used to configure MaxFunctionNumber.", do_SetMaxFunctionNumber,
           kSetMaxFunctionNumberParameters),
    holds(kConfiguredPort),
};
inline constexpr Descriptor kConfiguredProfile =
    group("ConfiguredProfile", "This group represents ConfiguredProfiles on the adapter.", kConfiguredProfileRows);

inline constexpr Descriptor kProfileProtocolRows[] = {
    read_only("ProtocolName", text(0, 8), "NIC", "The name of the protocol."),
    read_only("FunctionCount", integer(1, 64), "",
              "The number of functions that the profile provides for the protocol."),
};
inline constexpr Descriptor kProfileProtocol =
    group_type("Protocol", 8, "This group represents available protocols.", kProfileProtocolRows);

inline constexpr Descriptor kProfileRows[] = {
    read_only("ProfileId", integer(0, 256), "0", "The ID by which the SetProfileId command selects this profile."),
    read_only("ProfileDescription", text(1, 128), "", "The descriptive text of the profile."),
    holds(kProfileProtocol),
};
inline constexpr Descriptor kProfile =
    group_type("Profile", 100, "This group represents Profiles of the adapter.", kProfileRows);

inline constexpr Parameter kSetProfileIdParameters[] = {
    mandatory("ProfileId", integer(1, 256), "This parameter specifies the profile Id to be configured."),
};

inline constexpr Descriptor kProfileManagementRows[] = {
    read_only("RebootRequired", one_of("Yes,No", 0, 3), "No",
              "Whether the adapter must be reset before a profile change takes effect.", handle_RebootRequired),
    read_only("MaxFunctionsPerPort", integer(2, 8), "2",
              "The largest number of functions per port that the profile allows.", handle_MaxFunctionsPerPort),
    kActiveProfile,
    kConfiguredProfile,
    action("SetProfileId", "This command is used to configure the profile.", do_SetProfileId, kSetProfileIdParameters),
    action("SaveProfile",
           "This command is used to save the ConfiguredProfile settings after the user changes the Protocol properties "
           "for each port and function.",
           do_SaveProfile),
    action("SetFactoryDefaults",
           "This command is used to reset the adapter to run the factory default profile and port configuration.",
           do_SetFactoryDefaults),
    holds(kProfile),
};
inline constexpr Descriptor kProfileManagement =
    group("ProfileManagement", "This group represents Profile Management of the adapter.", kProfileManagementRows);

}  // namespace voka::schema
