// The handlers that update firmware, fetch dumps and logs, and run diagnostics.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

// Dumps.
VOKA_PENDING ActionHandler do_RetrieveFwCliData;
VOKA_PENDING ActionHandler do_RetrieveTessaraCoreDump;

// Firmware update.
VOKA_PENDING ActionHandler do_UpgradeFlashROM;

// FAT data.
VOKA_PENDING PropertyHandler handle_FATDataValid;
VOKA_PENDING ActionHandler do_RetrieveFATData;
VOKA_PENDING ActionHandler do_ClearFATData;

// Firmware trace log.
VOKA_PENDING PropertyHandler handle_current_mode_properties;
VOKA_PENDING ActionHandler do_EnableLoggingOnAllModules;
VOKA_PENDING ActionHandler do_DisableLoggingOnAllModules;
VOKA_PENDING ActionHandler do_SetDefaultLoggingConfiguration;
VOKA_PENDING ActionHandler do_RetrieveARMLog;

// Firmware event log.
VOKA_PENDING ActionHandler do_RefreshEventLog;
VOKA_PENDING ActionHandler do_ClearEventLog;

// Loopback and DMA tests.
VOKA_PENDING ActionHandler do_HostToDDRDMATest;
VOKA_PENDING ActionHandler do_EnterLoopBackMode;
VOKA_PENDING ActionHandler do_ExitLoopBackMode;
VOKA_PENDING ActionHandler do_NetworkLoopBackTest;

// 10GBASE-T PHY tests.
VOKA_PENDING ActionHandler do_SelfTest;
VOKA_PENDING ActionHandler do_RunTDR;
VOKA_PENDING ActionHandler do_ClearCounters;

// Transceiver and PCI configuration dumps.
VOKA_PENDING ActionHandler do_DumpTransceiverData;
VOKA_PENDING ActionHandler do_DumpNICPCIConfigRegion;
VOKA_PENDING ActionHandler do_DumpiSCSIPCIConfigRegion;

}  // namespace voka
