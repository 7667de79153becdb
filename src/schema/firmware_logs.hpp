// What the firmware records: its trace log, its event log and the failure analysis data.
#pragma once

#include "schema/rows.hpp"
#include "service/handlers.hpp"

namespace voka::schema {

inline constexpr Descriptor kExtFatModeRows[] = {
    read_only("Mode", one_of("UART,RAM", 7, 8), "UART",
              "The logging mode to which the masks and the trace level apply."),
    settable("PortMask", text(3, 4), "0xFF",
             "This property is a bit mask that allows logging for selected ports. The Maximum number of bits that can "
             "be used by the user to set a particular port is decided by the MaxLoggingPorts property. User can set "
             "particular ports for logging by providing the appropriate mask. The value for this property has to be "
             "given in hexadecimal format with \"0x\" prefix. For example: To enable port #3 and Port #2 a value of "
             "0xC has to set. The default value will be number of bits in property MaxLoggingPorts.",
             handle_current_mode_properties),
    settable("PCIFunctionMask", text(3, 18), "0xFFFFFFFFFFFFFFFF",
             "This property is a bit mask that allows logging for selected PCI Functions. The Maximum number of bits "
             "that can be used by the user to set a particular PCI Function is decided by the MaxLoggingFunctions "
             "property. User can set particular PCI function for logging by providing the appropriate mask. The value "
             "for this property has to be given in hexadecimal format with \"0x\" prefix.  For example: To enable PCI "
             "function #6 and PCI function #1 a value of 0x42 has to set. The default value will be number of bits in "
             "property MaxLoggingFunctions.",
             handle_current_mode_properties),
    settable("TraceLevel", one_of("0,1,4,5,8,16,32,48,64,128,255", 0, 255), "0",
             "This property displays a trace level of FAT module. Valid values are 0 - TRACE_LEVEL_ALL, 1 - "
             "TRACE_LEVEL_ENTER_FUNCTION, 4 - TRACE_LEVEL_VERBOSE, 5 - TRACE_LEVEL_INFO, 8 - TRACE_LEVEL_TEST, 16 - "
             "TRACE_LEVEL_SHOW, 32 - TRACE_LEVEL_WARNING, 48 - TRACE_LEVEL_ERROR, 64 - TRACE_LEVEL_FATAL, 128 - "
             "TRACE_LEVEL_ALWAYS, 255 - TRACE_LEVEL_DISABLED",
             handle_current_mode_properties),
};
inline constexpr Descriptor kExtFatMode =
    group_type("ExtFATMode", 2, "This group contains the Tessara ARM fimrware FAT mode entries.", kExtFatModeRows);

inline constexpr Descriptor kExtFatModuleRows[] = {
    read_only("ModuleString", text(1, 32), "N/A",
              "This property displays name of the module (i.e example; \"iSNS\",\"FIP\",\"Flash\"... etc)."),
    read_only("ModuleId", integer(1, 32), "1",
              "This property displays a module id associated to identify the module name once the trace record is "
              "retrieved."),
    holds(kExtFatMode),
};
inline constexpr Descriptor kExtFatModule = group_type(
    "ExtFATModule", 64, "This group contains the Tessara ARM fimrware FAT modules entries.", kExtFatModuleRows);

inline constexpr Parameter kRetrieveArmLogParameters[] = {
    mandatory("ARMLogFileName", kFileName,
              "This parameter specifies the file where ARM log information will be saved."),
    mandatory("SnapshotMode", one_of("RAM,DDR,FLASH", 3, 5),
              "This parameter specifies the snapshot mode where ARM log can be fetched.."),
};

inline constexpr Parameter kEnableLoggingOnAllModulesParameters[] = {
    mandatory("TraceLevel", one_of("0,1,4,5,8,16,32,48,64,128", 0, 128),
              "This param displays a trace level of FAT module. Valid values are 0 - TRACE_LEVEL_ALL, 1 - "
              "TRACE_LEVEL_ENTER_FUNCTION, 4 - TRACE_LEVEL_VERBOSE, 5 - TRACE_LEVEL_INFO, 8 - TRACE_LEVEL_TEST, 16 - "
              "TRACE_LEVEL_SHOW, 32 - TRACE_LEVEL_WARNING, 48 - TRACE_LEVEL_ERROR, 64 - TRACE_LEVEL_FATAL, 128 - "
              "TRACE_LEVEL_ALWAYS"),
    optional("UARTMode", kYesNo, "This param specifies whether to enable UART Mode."),
    optional("RAMMode", kYesNo, "This param specifies whether to enable RAM Mode."),
};

inline constexpr Parameter kDisableLoggingOnAllModulesParameters[] = {
    optional("UARTMode", kYesNo, "This param specifies whether to disable UART Mode."),
    optional("RAMMode", kYesNo, "This param specifies whether to disable RAM Mode."),
};

inline constexpr Descriptor kExtFatDataRows[] = {
    read_only("MaxLogEntries", integer(1, 255), "1",
              "This property displays a maximum log entries that can be supported in the volatile RAM buffer."),
    read_only("LogEntrySize", integer(1, 255), "1", "The size of each log entry, in bytes."),
    read_only("LoggingType", one_of("synchronous,asynchronous", 11, 13), "synchronous",
              "This property displays logging type set in firmware, synchronous or asynchronous. This setting is "
              "applicable for UART and FLASH modes only."),
    read_only("MaxLoggingFunctions", integer(1, 8), "1",
              "The number of PCI functions for which logging can be enabled."),
    read_only("MaxLoggingPorts", integer(1, 4), "1", "The number of ports for which logging can be enabled."),
    read_only("SupportedModes", one_of("UART,RAM", 3, 15), "UART", "The logging modes that the firmware supports."),
    read_only("NumberOfModules", integer(0, 64), "0", "The number of firmware modules that can log."),
    action("RetrieveARMLog", "This command is used to retrieve ARM fimrware log.", do_RetrieveARMLog,
           kRetrieveArmLogParameters),
    action(
        "EnableLoggingOnAllModules",
        "This command enables logging on all modules with the given TraceLevel parameter for all the ExtFatMode groups "
        "in all ExtFatModule groups. If Mode parameters (optional) are not provided then by default the given "
        "TraceLevel will be applied to all the ExtFatMode groups. If any of the given Mode parameter is set to \"Yes\" "
        "(which is default), then the particular ExtFatMode group with matching Mode property (matching with "
        "parameter) will be modified with the given TraceLevel. If TraceLevel for a particular ExtFatMode group need "
        "not be modified then the particular Mode parameter should be provided in the command line parameter as "
        "\"No\". Example #1: If TraceLevel property in ExtFatMode group with Mode Property as .UARTMode.  need not be "
        "modified then use: OEMKVEnableLoggingOnAllModules -OEMKVparams TraceLevel=\"1\",UARTMode=\"No\". This will "
        "set the TraceLevel for all the other ExtFatMode groups (since default for other parameters are \"Yes\", it "
        "need not be explicitly specified). Example #2: If TraceLevel property for all ExtFatMode group has to be "
        "changed then use: OEMKVEnableLoggingOnAllModules -OEMKVparams TraceLevel=\"1\"",
        do_EnableLoggingOnAllModules, kEnableLoggingOnAllModulesParameters),
    action(
        "DisableLoggingOnAllModules",
        "This command disables logging by setting the TraceLevel property in ExtFatMode group to TRACE_LEVEL_DISABLE "
        "(0xff) for all the ExtFatMode groups in all ExtFatModule groups. If Mode parameters (optional) are not "
        "provided then by default the given TraceLevel will be disabled to all the ExtFatMode groups. If any of the "
        "given Mode parameter is set to \"Yes\" (which is default), then the particular ExtFatMode group with matching "
        "Mode property (matching with parameter) will be modified with the TraceLevel as disabled. If TraceLevel for a "
        "particular ExtFatMode group need not be disabled then the particular Mode parameter should be provided in the "
        "command line parameter as \"No\". Example #1: If TraceLevel property in ExtFatMode group with Mode Property "
        "as \"UARTMode\" need not be disabled then use: OEMKVDisableLoggingOnAllModules -OEMKVparams UARTMode=\"No\". "
        "This will disable the TraceLevel for all the other ExtFatMode groups (since default for other parameters are "
        "\"Yes\", it need not be explicitly specified). Example #2: If TraceLevel property for all ExtFatMode group "
        "has to be disabled then use: OEMKVDisableLoggingOnAllModules.",
        do_DisableLoggingOnAllModules, kDisableLoggingOnAllModulesParameters),
    action("SetDefaultLoggingConfiguration", "This command set the current configuration to defaults configuration.",
           do_SetDefaultLoggingConfiguration),
    holds(kExtFatModule),
};
inline constexpr Descriptor kExtFatData =
    group("ExtFATData",
          "This group contains the Tessara ARM firmware log entries. These entries are obtained by VOKA during "
          "initialization and cached in VOKA. OEMKVRetriveARMLog command, available in this group, has to be run to "
          "retrive the entries.",
          kExtFatDataRows);

inline constexpr Descriptor kEventLogEntryRows[] = {
    read_only("SequenceNumber", integer(1, 255), "1", "The sequence number of the event."),
    read_only("TimeStamp", integer(1, 255), "1",
              "This property displays the Time stamp in seconds since ARM boot, of the event log entry."),
    read_only("Severity", one_of("Fatal,Error,Warning,Informational,Unknown", 1, 255), "Unknown",
              "This property indicates the severity associated with the event log entry. The severity level can be "
              "Fatal, Error, Warning or Informational. Fatal events are most severe in nature and need to be attended "
              "to immediately to restore normal operation. Error events are less severe in nature than Fatal, but they "
              "are serious enough to affect important features. It is important to clear all Fatal and Error events "
              "for a normal operation. Warning events are less critical and suggest a potential problem. Informational "
              "messages are logged upon completion of some important operations."),
    read_only("Description", text(1, 255), "0", "The text of the event."),
    read_only("ErrorCode", integer(1, 255), "1", "The numeric error code of the event."),
};
inline constexpr Descriptor kEventLogEntry =
    group_type("EventLogEntry", 1024,
               "This group represents an event log entry from the Tessara firmware. This entry is obtained by VOKA "
               "during initialization and cached in VOKA. OEMKVRefreshEventLog command, available in EventLog group, "
               "has to be run to refresh the entries.",
               kEventLogEntryRows);

inline constexpr Descriptor kEventLogRows[] = {
    action("RefreshEventLog", "This command retrieves the current event log entries from the Tessara firmware.",
           do_RefreshEventLog),
    action("ClearEventLog",
           "This command clears the event log entries stored in the Tessara firmware. All entries will be discarded "
           "and will not be available to view via SM-CLP.",
           do_ClearEventLog),
    holds(kEventLogEntry),
};
inline constexpr Descriptor kEventLog =
    group("EventLog",
          "This group contains the Tessara firmware event log entries and actions. These entries are obtained by VOKA "
          "during initialization and cached in VOKA. OEMKVRefreshEventLog command, available in this group, has to be "
          "run to refresh the entries.",
          kEventLogRows);

inline constexpr Parameter kRetrieveFatDataParameters[] = {
    mandatory("FATFileName", kFileName, "This parameter specifies the file where FAT information will be saved."),
};

inline constexpr Descriptor kFatDataRows[] = {
    read_only("FATDataValid", kYesNo, "Yes",
              "This property indicates whether FAT data is present in nonvolatile memory on the Tessara controller. If "
              "set to yes, the FAT data can be retrieved using the OEMKVRetrieveFATData command.",
              handle_FATDataValid),
    action("RetrieveFATData",
           "This command retrieves FAT data from nonvolatile memory on the Tessara controller when available. ",
           do_RetrieveFATData, kRetrieveFatDataParameters),
    action("ClearFATData",
           "This command clears FAT data (if present) from nonvolatile memory on the Tessara controller. ",
           do_ClearFATData),
};
inline constexpr Descriptor kFatData =
    group("FATData",
          "FAT (Failure Analysis Tool) is used for the process of collecting and analyzing data to determine the cause "
          "of a Tessara failure. If the Tessara controller has a failure, SM-CLP can write the FAT data to a file. "
          "Information from the file can be sent to Technical Support for analysis. FAT data is stored in nonvolatile "
          "memory on the Tessara controller.",
          kFatDataRows);

}  // namespace voka::schema
