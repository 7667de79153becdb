// The handlers that update firmware, fetch dumps and logs, and run diagnostics.
#pragma once

#include "tree/descriptor.hpp"

namespace voka {

// Dumps.
ActionHandler do_RetrieveFwCliData;
ActionHandler do_RetrieveTessaraCoreDump;

// Firmware update.
ActionHandler do_UpgradeFlashROM;

// FAT data.
PropertyHandler handle_FATDataValid;
ActionHandler do_RetrieveFATData;
ActionHandler do_ClearFATData;

// Firmware trace log.
PropertyHandler handle_current_mode_properties;
ActionHandler do_EnableLoggingOnAllModules;
ActionHandler do_DisableLoggingOnAllModules;
ActionHandler do_SetDefaultLoggingConfiguration;
ActionHandler do_RetrieveARMLog;

// Firmware event log.
ActionHandler do_RefreshEventLog;
ActionHandler do_ClearEventLog;

// Loopback and DMA tests.
ActionHandler do_HostToDDRDMATest;
ActionHandler do_EnterLoopBackMode;
ActionHandler do_ExitLoopBackMode;
ActionHandler do_NetworkLoopBackTest;

// 10GBASE-T PHY tests.
ActionHandler do_SelfTest;
ActionHandler do_RunTDR;
ActionHandler do_ClearCounters;

// Transceiver and PCI configuration dumps.
ActionHandler do_DumpTransceiverData;
ActionHandler do_DumpNICPCIConfigRegion;
ActionHandler do_DumpiSCSIPCIConfigRegion;

}  // namespace voka
