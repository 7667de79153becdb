// The statistics and tests of a 10GBASE-T PHY.
#pragma once

#include "port/handlers.hpp"
#include "schema/rows.hpp"
#include "service/handlers.hpp"

namespace voka::schema {

inline constexpr Parameter kSelfTestParameters[] = {
    mandatory("TestType", one_of("Noise,NonLinear,CrossTalk", 0, 10),
              "Test type to execute. Valid values are Noise,NonLinear,CrossTalk."),
    mandatory("SourceCable", one_of("PairA,PairB,PairC,PairD", 0, 6),
              "Cable pair for source of test. Valid values are PairA - 0,PairB - 1, PairC - 2, PairD - 3."),
    optional("TargetCable", one_of("PairA,PairB,PairC,PairD", 0, 6),
             "This parameter is optional and only required for CrossTalk test. Valid values are PairA - 0,PairB - "
             "1,PairC - 2,PairD - 3."),
};

inline constexpr Descriptor kBaseT10GRows[] = {
    read_only("10GBaseTDiagStatus", text(0, 32), "0",
              "This property specifies registers at the following the bit maps. 31:24 Register 30.1 bits 15:9 "
              "Estimated link length in meters, calculated at power up. 21 Register 30.29 bit 1 Link Speed: 0 = "
              "1000BASE-T/10GBASE-T; 1 = 100BASE-TX. 20 Register 30.29 bit 0 Link Speed: 0 = 100BASE-TX/10GBASE-T; 1 = "
              "1000BASE-TX. 19 Register 30.1 bit 4 Link Speed: 0 = 10GBASE-T; 1 = 1000BASE-T/100BASE-TX. 18 Register "
              "7.32 bit 12 10GBASE-T advertisement: 1 = Enabled; 0 = Disabled. 17 Register 7.23 bit 14 1000BASE-T "
              "advertisement: 1 = Enabled; 0 = Disabled. 16 Register 7.16 bit 8 100BASE-T advertisement: 1 = Enabled; "
              "0 = Disabled. 11 Register 7.32 bit 15 Master/slave configuration bits. 10 Register 7.32 bit 14 "
              "Master/slave configuration bits. 9 Register 7.32 bit 13 Master/slave configuration bits. 6 Register 4.1 "
              "bit 2PHY.s XAUI interface: 1 = link up; 0 = link down. 5 Register 7.1 bit 5: Auto-Negotiation:1 = "
              "Auto-Negotiation process completed, 0 = Auto-Negotiation process not completed. 4 Register 7.1 bit 4: "
              "Remote fault: 1 = remote fault condition detected, 0 = no remote fault condition detected. 3 Register "
              "7.1 bit 3: Auto-Negotiation ability: 1 = PHY is able to perform Auto-Negotiation, 0 = PHY is not able "
              "to perform Auto-Negotiation. 2 Register 7.1 bit 2: 1 = Link is up, 0 = Link is down. 0 Register 7.1 bit "
              "0: Link partner Auto-Negotiation ability: 1 = LP is able to perform Auto-Negotiation, 0 = LP is not "
              "able to perform Auto-Negotiation. For TSR1000 this property will be enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("Temperature", text(0, 120), "0",
              "This property specifies the current temperature in degrees Celsius at following register 15:0 Register "
              "30.44 bits 15:0. For TSR1000 this property will be enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("PHYLinkDownReason", integer(0, 5), "0",
              "This property specifies the 10GBaseT PHY LinkDown reason. For TSR1000 this property will be enumerated "
              "as N/A. The possible values are 0 - None, 1 - PHY Link is down due to DCC, 2 - PHY Link is down due to "
              "FIP, 3 - PHY Link is down due to VNIC, 4 - PHY Link is down due to PAUSE FLOOD, 5 - PHY Link is down "
              "due to PHY THERMAL.",
              handle_over_temperature),
    read_only("PairASNR", text(0, 32), "0",
              "This property specifies at following register 31:0 Register 1.133 bits 31:0 Pair A SNR represented in "
              "Offset 2's Complement where bit 16 indicates the inversed sign bit. 0x8000 = 0. For TSR1000 this "
              "property will be enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("PairBSNR", text(0, 32), "0",
              "This property specifies at following register 31:0 Register 1.134 bits 31:0 Pair B SNR represented in "
              "Offset 2's Complement where bit 16 indicates the inversed sign bit. 0x8000 = 0. For TSR1000 this "
              "property will be enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("PairCSNR", text(0, 32), "0",
              "This property specifies at following register 31:0 Register 1.135 bits 31:0 Pair C SNR represented in "
              "Offset 2's Complement where bit 16 indicates the inversed sign bit. 0x8000 = 0. For TSR1000 this "
              "property will be enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("PairDSNR", text(0, 32), "0",
              "This property specifies at following register 31:0 Register 1.136 bits 31:0 Pair D SNR represented in "
              "Offset 2's Complement where bit 16 indicates the inversed sign bit. 0x8000 = 0. For TSR1000 this "
              "property will be enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("TimeSinceLinkHigh", text(0, 32), "0",
              "This property specifies at following register 9\tRegister 30.16390. For TSR1000 this property will be "
              "enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("TimeSinceLinkLow", text(0, 32), "0",
              "This property specifies at following register 8\tRegister 30.16390. For TSR1000 this property will be "
              "enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("AverageMSEPairA", text(0, 32), "0",
              "This property specifies at following register 7 Register 30.16390. For TSR1000 this property will be "
              "enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("AverageMSEPairB", text(0, 32), "0",
              "This property specifies at following register 6 Register 30.16390. For TSR1000 this property will be "
              "enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("AverageMSEPairC", text(0, 32), "0",
              "This property specifies at following register 5 Register 30.16390. For TSR1000 this property will be "
              "enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("AverageMSEPairD", text(0, 32), "0",
              "This property specifies at following register 4 Register 30.16390. For TSR1000 this property will be "
              "enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("LDPCFrameHigh", text(0, 32), "0",
              "This property specifies at following register 3 Register 30.16390. For TSR1000 this property will be "
              "enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("LDPCFrameLow", text(0, 32), "0",
              "This property specifies at following register 2 Register 30.16390. For TSR1000 this property will be "
              "enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("PHYCRC8High", text(0, 32), "0",
              "This property specifies at following register 1 Register 30.16390. For TSR1000 this property will be "
              "enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("PHYCRC8Low", text(0, 32), "0",
              "This property specifies at following register 0 Register 30.16390. For TSR1000 this property will be "
              "enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("MDIPLLEventCounter", text(0, 32), "0",
              "This property specifies at following register 4\tRegister 30.16399-16403 Counter 0x80000000. For "
              "TSR1000 this property will be enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("10GEMIEventCounter", text(0, 32), "0",
              "This property specifies at following register 2\tRegister 30.16399-16403 Counter 0x80000007. For "
              "TSR1000 this property will be enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("PHYFrameCounter", text(0, 64), "0",
              "This property specifies at following register 1\tRegister 30.16399-16403 Counter 0x80000200. For "
              "TSR1000 this property will be enumerated as N/A.",
              handle_10GbaseT_properties),
    read_only("SelfTestResult", integer(0, 4), "",
              "This property specifies the SelfTest result. The possible result values are 0 - Test Successful, 1 - "
              "Test Initialization Failed, 4 - Test Failed. "),
    read_only(
        "PairAResult", integer(0, 3), "0",
        "This property specifies the Pair A result. 0 - Pair OK, length estimated, 1 - Pair OK, No length estimation, "
        "2 - Pair is Open. Length or distance to fault is esimated, 3 - Pair is Shorted. Distance to fault is "
        "esimated, 4 - Pair high mismatch(>115 Ohm), distance to fault is estimated, 5 - Pair low mismatch(>85 Ohm), "
        "distance to fault is estimated, 6 - PairX connected to Pair A. Length to fault not applicable, 7 - PairX "
        "connected to Pair B. Length to fault not applicable, 8 - PairX connected to Pair C. Length to fault not "
        "applicable, 9 - PairX connected to Pair D. Length to fault not applicable. Where X = A,B,C or D."),
    read_only(
        "PairBResult", integer(0, 3), "0",
        "This property specifies the Pair B result. 0 - Pair OK, length estimated, 1 - Pair OK, No length estimation, "
        "2 - Pair is Open. Length or distance to fault is esimated, 3 - Pair is Shorted. Distance to fault is "
        "esimated, 4 - Pair high mismatch(>115 Ohm), distance to fault is estimated, 5 - Pair low mismatch(>85 Ohm), "
        "distance to fault is estimated, 6 - PairX connected to Pair A. Length to fault not applicable, 7 - PairX "
        "connected to Pair B. Length to fault not applicable, 8 - PairX connected to Pair C. Length to fault not "
        "applicable, 9 - PairX connected to Pair D. Length to fault not applicable. Where X = A,B,C or D."),
    read_only(
        "PairCResult", integer(0, 3), "0",
        "This property specifies the Pair C result. 0 - Pair OK, length estimated, 1 - Pair OK, No length estimation, "
        "2 - Pair is Open. Length or distance to fault is esimated, 3 - Pair is Shorted. Distance to fault is "
        "esimated, 4 - Pair high mismatch(>115 Ohm), distance to fault is estimated, 5 - Pair low mismatch(>85 Ohm), "
        "distance to fault is estimated, 6 - PairX connected to Pair A. Length to fault not applicable, 7 - PairX "
        "connected to Pair B. Length to fault not applicable, 8 - PairX connected to Pair C. Length to fault not "
        "applicable, 9 - PairX connected to Pair D. Length to fault not applicable. Where X = A,B,C or D."),
    read_only(
        "PairDResult", integer(0, 3), "0",
        "This property specifies the Pair D result. 0 - Pair OK, length estimated, 1 - Pair OK, No length estimation, "
        "2 - Pair is Open. Length or distance to fault is esimated, 3 - Pair is Shorted. Distance to fault is "
        "esimated, 4 - Pair high mismatch(>115 Ohm), distance to fault is estimated, 5 - Pair low mismatch(>85 Ohm), "
        "distance to fault is estimated, 6 - PairX connected to Pair A. Length to fault not applicable, 7 - PairX "
        "connected to Pair B. Length to fault not applicable, 8 - PairX connected to Pair C. Length to fault not "
        "applicable, 9 - PairX connected to Pair D. Length to fault not applicable. Where X = A,B,C or D."),
    read_only("PairALengthEstimation", integer(0, 100), "0",
              "The estimated length of Pair A, or the distance to its fault, as the last RunTDR found it."),
    read_only("PairBLengthEstimation", integer(0, 100), "0",
              "The estimated length of Pair B, or the distance to its fault, as the last RunTDR found it."),
    read_only("PairCLengthEstimation", integer(0, 100), "0",
              "The estimated length of Pair C, or the distance to its fault, as the last RunTDR found it."),
    read_only("PairDLengthEstimation", integer(0, 100), "0",
              "The estimated length of Pair D, or the distance to its fault, as the last RunTDR found it."),
    settable("NVPValue", text(0, 100), "72",
             "This property specifies the NVPValue. Units of NVPValue will be in percentage. For TSR1000 this property "
             "will be enumerated as N/A.",
             handle_10baseT_nvpvalue),
    read_only("NVPUsed", integer(0, 100), "72",
              "This property specifies the NVPUsed at the time when RunTDR test exectued."),
    read_only("IsClearCountersSupported", kTrueFalse, "False",
              "This property specifies whether the ClearCounters action is supported or not. If ClearCountersAvailable "
              "is supported then the value of this property will be True otherwise the value will be False."),
    action("SelfTest",
           "This command causes the firmware to run a diagnostic self-test on the PHY and register bit map is MDIO "
           "register 30.41. This command takes TestType,SourceCable and TargetCable as input params. The TargetCable "
           "param is applicable only for the Crosstalk test. If TargetCable param is specified for Noise and NonLinear "
           "test then it will be ignored. The possible values of test result are 0 - Test Successful,1 - Test "
           "Initialization Failed,2 - Test Failed.",
           do_SelfTest, kSelfTestParameters),
    action("RunTDR",
           "This command used to RunTDR and following are the register bit maps. 5/15:12 Register 30.17 bits 15-12 "
           "Pair D results. 5/11:8  Register 30.17 bits 11-8 Pair C results. 5/7:4 Register 30.17 bits 87-4 Pair B "
           "results. 5/3:0 Register 30.18 bits 3-0 Pair A results. 4/31:0  Register 30.18 Pair A length "
           "estimation/distance to fault. 3/31:0  Register 30.19 Pair B length estimation/distance to fault. 2/31:0  "
           "Register 30.20 Pair C length estimation/distance to fault. 1/31:0  Register 30.21 Pair D length "
           "estimation/distance to fault. 0/31:0  Register 30.22 NVP Value.",
           do_RunTDR),
    action("ClearCounters", "This command resets the counter to 0", do_ClearCounters),
};
inline constexpr Descriptor kBaseT10G =
    group("BaseT10G", "This group describes when BaseT10G enabled on the adapter.", kBaseT10GRows);

}  // namespace voka::schema
