// The DMA and loopback tests, and the results of the last one.
#pragma once

#include "schema/rows.hpp"
#include "service/handlers.hpp"

namespace voka::schema {

inline constexpr Parameter kHostToDdrDmaTestParameters[] = {
    mandatory("Pattern", text(3, 16),
              "This parameter specifies the 8-byte pattern to be used for the DMA test. The value should be in "
              "hexa-decimal."),
    mandatory("ByteCount", integer(64, 4096),
              "This parameter specifies the number of bytes of data from the InputFile to be used in the DMA test."),
    mandatory("LoopCount", integer(1, 4096),
              "This parameter indicates the number of times this DMA test should be repeated."),
};

inline constexpr Parameter kSourcePortNumberParameter =
    mandatory("SourcePortNumber", integer(0, 3),
              "This parameter indicates the Tessara's physical port (on the bracket) to be used as the source in this "
              "loopback test. ");
inline constexpr Parameter kDestinationPortNumberParameter = mandatory(
    "DestinationPortNumber", integer(0, 3),
    "This parameter indicates the Tessara's physical port (on the bracket) to be used as the destination in this "
    "loopback test. For MAC and Phy loopback tests, the destination port must be the same as the SourcePortNumber.");
inline constexpr Parameter kLoopbackTypeParameter = mandatory(
    "LoopbackType", one_of("MacLoopBack,PhyLoopBack,OnePortLoopBack,TwoPortLoopBack", 11, 15),
    "This parameter indicates the type of loopback desired. MacLoopBack internally connects the transmit output of the "
    "MAC controller to the receive input of the MAC controller (bypassing the PHY). PhyLoopBack internally connects "
    "the transmit output of the PHY to the receive input of the PHY within the Tessara . OnePortLoopBack connects the "
    "external transmit output of the Tessara port of either the PHY or the MAC controller to the receive input of the "
    "Tessara port, outside the Tessara , and through one external port. Users need to connect an external loopback "
    "cable across Port 0 or Port 1 of a Tessara before issuing this command. TwoPortLoopBack connects the external "
    "transmit output of the Tessara ports of either the PHY or the MAC controller to the receive input of the Tessara "
    "ports, outside the Tessara , and through the two external ports. Users need to connect an external loopback cable "
    "across both Port 0 and Port 1 of a Tessara before issuing this command.");

inline constexpr Parameter kEnterLoopBackModeParameters[] = {
    kSourcePortNumberParameter,
    kDestinationPortNumberParameter,
    kLoopbackTypeParameter,
};

inline constexpr Parameter kExitLoopBackModeParameters[] = {
    kSourcePortNumberParameter,
    kDestinationPortNumberParameter,
};

inline constexpr Parameter kNetworkLoopBackTestParameters[] = {
    mandatory("Pattern", text(3, 16),
              "This parameter specifies the 8-byte pattern to be used for the loopback test. The value should be in "
              "hexa-decimal."),
    mandatory(
        "ByteCount", integer(1500, 8192),
        "This parameter specifies the number of bytes of data from the InputFile to be used in this loopback test. The "
        "value for this parameter should be less than or equal to MaxMTU. For MACLoopBack, the valid range is from "
        "1500 to 4056. For PHYLoopBack, OnePortLoopBack and TwoPortLoopBack, the valid range is from 1500 to 8192."),
    mandatory("LoopCount", integer(1, 4096),
              "This parameter specifies the number of times this loopback test should be repeated."),
    kSourcePortNumberParameter,
    kDestinationPortNumberParameter,
    kLoopbackTypeParameter,
};

inline constexpr Descriptor kDiagnosticsRows[] = {
    read_only("TotalTestCycles", kCounter, "0",
              "The total time, in milliseconds, that the last loopback or DMA test took for the loops given in its "
              "LoopCount."),
    read_only("TotalCompleteCycles", kCounter, "0",
              "This property indicates the total time taken for the loops that are successfully completed from the "
              "'loopcount' parameter given in the most recently executed OEMKVNetworkLoopBackTest or "
              "OEMKVHostToDDRDMATest command."),
    read_only("TotalErrorCycles", kCounter, "0",
              "This property indicates the total time taken for the loops that are erroneously completed from the "
              "'loopcount' parameter given in the most recently executed OEMKVNetworkLoopBackTest or "
              "OEMKVHostToDDRDMATest command."),
    read_only("SendErrorCount", integer(0, 4096), "0", "The number of send errors in the last test."),
    read_only("ReceiveErrorCount", integer(0, 4096), "0", "The number of receive errors in the last test."),
    read_only("DataMiscompareCount", integer(0, 4096), "0", "The number of data miscompares in the last test."),
    read_only("TotalCompleteCount", kCounter, "0", "The number of loops that the last test completed successfully."),
    read_only("IsLoopbackSupported", kTrueFalse, "True",
              "This property specifies whether the LoopBack test is supported or not. If LoopBack test is supported "
              "then the value of this property will be True otherwise the value will be False."),
    action("HostToDDRDMATest",
           "This action takes the input pattern and DMAs ByteCount number of bytes from host to DDR and back. The "
           "returned data is compared and a success is returned. The maximum buffer size cannot exceed 4096.",
           do_HostToDDRDMATest, kHostToDdrDmaTestParameters),
    action("EnterLoopBackMode",
           "This action sets the loopback mode to the specified loopback type for a given port. To initiate a "
           "loopback, this command must be run first. Then run OEMKVNetworkLoopBackTest and OEMKVExitLoopBackMode to "
           "complete a loopback mode. See LoopbackType, OEMKVNetworkLoopBackTest and OEMKVExitLoopBackMode for more "
           "information. For example, to run this command on Port 0: OEMKVEnterLoopBackMode -OEMKVparams "
           "SourcePortNumber=\"0\",DestinationPortNumber=\"0\",LoopbackType=\"MacLoopBack\".",
           do_EnterLoopBackMode, kEnterLoopBackModeParameters),
    action("ExitLoopBackMode",
           "This action clears the loopback mode for a given port. Use this command after you have run "
           "OEMKVEnterLoopBackMode and OEMKVNetworkLoopBackTest. See OEMKVEnterLoopBackMode and "
           "OEMKVNetworkLoopBackTest for more information. For example, to run this command on Port 0: "
           "OEMKVExitLoopbackMode -OEMKVparams SourcePortNumber=\"0\",DestinationPortNumber=\"0\".",
           do_ExitLoopBackMode, kExitLoopBackModeParameters),
    action("NetworkLoopBackTest",
           " This action sets the MAC/PHY/or the external ports in loopback mode and then checks to see if the desired "
           "pattern can be transmitted and received without data corruption. Port loopback on the same port is "
           "possible with a special connector. See LoopbackType for more information. OEMKVEnterLoopBackMode should be "
           "run first before initiating this command. After the loopback test is completed, run OEMKVExitLoopBackMode. "
           "See OEMKVEnterLoopBackMode and OEMKVExitLoopBackMode for more information. For example, to run this "
           "command on Port 0: OEMKVNetworkLoopBackTest -OEMKVparams "
           "Pattern=\"16\",LoopCount=\"4056\",ByteCount=\"1500\",SourcePortNumber=\"0\",DestinationPortNumber=\"0\","
           "LoopbackType=\"MacLoopBack\".",
           do_NetworkLoopBackTest, kNetworkLoopBackTestParameters),
};
inline constexpr Descriptor kDiagnostics =
    group("Diagnostics", "This group represents all the actions required to perform diagnostics on this HBA.",
          kDiagnosticsRows);

}  // namespace voka::schema
