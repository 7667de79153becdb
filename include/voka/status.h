/* The status codes of libvoka and their messages. Included by voka_api.h. */
#ifndef VOKA_STATUS_H
#define VOKA_STATUS_H

/* clang-format off */

/** Codes 0 to 15: the management core. */
#define VOKA_CORE_STATUS_LIST(CODE) \
    CODE(0, VOKA_STATUS_SUCCESS, "Success") \
    CODE(1, VOKA_STATUS_FAILED, "Failed") \
    CODE(2, VOKA_STATUS_VERSION_MISMATCH, "Version mismatch") \
    CODE(3, VOKA_STATUS_NOT_IMPLEMENTED, "Not Implemented") \
    CODE(4, VOKA_STATUS_RESOURCE_BUSY, "Resource Busy") \
    CODE(5, VOKA_STATUS_UNKNOWN_ERROR, "Unknown Error") \
    CODE(6, VOKA_STATUS_INVALID_VALUE, "Invalid Value") \
    CODE(7, VOKA_STATUS_VALUE_OUT_OF_RANGE, "Value out of range") \
    CODE(8, VOKA_STATUS_INVALID_LENGTH, "Invalid number of characters") \
    CODE(9, VOKA_STATUS_PARAMETER_MISSING, "Parameter Missing") \
    CODE(10, VOKA_STATUS_READ_ONLY_PROPERTY, "Read only property") \
    CODE(11, VOKA_STATUS_ARRAY_LENGTH_SMALL, "Array length small") \
    CODE(12, VOKA_STATUS_NOT_INITIALISED, "Hierarchy Not initialised") \
    CODE(13, VOKA_STATUS_LOOPBACK_ADDRESS, \
         "The IPAddress for the \"lo\" interface should be \"127.0.0.1\" for VOKA daemon to start.") \
    CODE(14, VOKA_STATUS_ADAPTER_BUSY, "Failed to execute command because adapter is in busy state.") \
    CODE(15, VOKA_STATUS_LAST_ERROR, "Last Error")

/** Codes 16 to 341: the adapters' backend. An unused code keeps its place in the table, with an empty message. */
#define VOKA_BACKEND_STATUS_LIST(CODE, UNUSED) \
    CODE(16, VOKA_STATUS_INSUFFICIENT_MEMORY, "Memory allocation failed. Please check for low memory conditions.") \
    CODE(17, VOKA_STATUS_API_INVALID_VALUE, "Invalid value. Please use valid value.") \
    CODE(18, VOKA_STATUS_NO_CONTROLLER, "System has no controller.") \
    CODE(19, VOKA_STATUS_TARGET_NOT_FOUND, \
         "Target not found. Application internal error occurred. Please check voka2d.log file for more information.") \
    CODE(20, VOKA_STATUS_INVALID_INSTANCE_NUM, "Invalid instance number. Please use valid instance number.") \
    CODE(21, VOKA_STATUS_DUPLICATE_TARGET_ENTRY, \
         "Cannot add duplicate target entry as a target already exists with same target name. Please provide " \
         "different target name to add another target.") \
    CODE(22, VOKA_STATUS_DUPLICATE_STP, \
         "There already exists a send target portal entry with the given IP address and port number. Please " \
         "provide different ipaddress or port number to add another send target portal entry.") \
    CODE(23, VOKA_STATUS_CONNECTION_FAILED, \
         "TCP Connect Failure. Please make sure that the target is enabled and operational.") \
    CODE(24, VOKA_STATUS_INITIATOR_ERROR, \
         "Initiator error. Please make sure your initiator is configured and enabled at the target.") \
    CODE(25, VOKA_STATUS_AUTHENTICATION_FAILURE, \
         "Authentication failure. Please make sure your initiator is properly enabled for authentication at the " \
         "target.") \
    CODE(26, VOKA_STATUS_AUTHORIZATION_FAILURE, \
         "Authorization failure. Please make sure you are using the correct CHAP username and secret.") \
    CODE(27, VOKA_STATUS_SESSION_ALREADY_EXISTS, "Session already opened.") \
    CODE(28, VOKA_STATUS_INVALID_SESSION_ID, "This Session is no longer valid.") \
    CODE(29, VOKA_STATUS_PORTAL_NOT_FOUND, "Portal not found.") \
    CODE(30, VOKA_STATUS_INVALID_ISCSI_NAME, "Invalid iSCSI name. Please use valid iSCSI name as per RFC 3722.") \
    CODE(31, VOKA_STATUS_INSUFFICIENT_BUFFER, \
         "Insufficient buffer space obtained for the operation. Application internal error occurred. Please check " \
         "voka2d.log file for more information.") \
    CODE(32, VOKA_STATUS_DEST_HOST_UNREACHABLE, \
         "Destination host not reachable. Please check cable and network connections and make sure IP address is " \
         "valid. For more information, see Troubleshooting section in Tarvex documentation.") \
    CODE(33, VOKA_STATUS_DHCP_ERROR, \
         "An error occurred changing the DHCP setting. Please check the configuration on the network and the DHCP " \
         "server.") \
    CODE(34, VOKA_STATUS_ACTIVE_SESSIONS_PRESENT, \
         "Cannot delete iSCSI target with a session that is logged in. Please perform an OEMKVLogOut for the iSCSI " \
         "session and the target can then be deleted.") \
    CODE(35, VOKA_STATUS_SESSION_ALREADY_CLOSED, \
         "Failed to get session related info, because session is in closed state.") \
    CODE(36, VOKA_STATUS_SOCKET_COMM_ERROR, \
         "Socket communication error. Could not connect to VOKA. Please check if VOKA service is running.") \
    CODE(37, VOKA_STATUS_INVALID_SECRET_LENGTH, \
         "Invalid Secret Length. Please make sure that the secret is over 12 characters and less than 16 " \
         "characters in length.") \
    CODE(38, VOKA_STATUS_SAME_CHAP_SECRET, \
         "Initiator CHAP secret is same as target CHAP secret. Please set a different initiator CHAP secret from " \
         "the target CHAP secret.") \
    CODE(39, VOKA_STATUS_FILE_NOT_FOUND, \
         "Cannot open the specified TFI file. Please make sure the TFI file is present in the specified path.") \
    CODE(40, VOKA_STATUS_INVALID_FILE_FORMAT, "Invalid TFI file format. Please use valid TFI file.") \
    CODE(41, VOKA_STATUS_ERASE_CONFIG_FAILED, \
         "Active session(s) present. Please log out of all sessions before clearing configuration. For systems " \
         "booting from an iSCSI target, configuration can only be cleared using the iSCSI BootSetup Utility.") \
    CODE(42, VOKA_STATUS_SESSION_NOT_FOUND, "No session available to this target.") \
    CODE(43, VOKA_STATUS_ENABLED_DHCP, \
         "Failed to change IP address/Gateway settings as DHCP is Enabled. Please disable DHCP to make any changes " \
         "to IP address/Gateway settings.") \
    CODE(44, VOKA_STATUS_BOOT_SESSION_PRESENT, \
         "The IP address settings for the Tarvex iSCSI initiator cannot be modified when there is an active iSCSI " \
         "boot session. Please use the iSCSIBootSetup configuration utility to modify the IP address settings. No " \
         "configuration changes were made to the Tarvex iSCSI initiator.") \
    CODE(45, VOKA_STATUS_IPADDRESS_NOT_SET, \
         "The Tarvex iSCSI initiator TCP/IP settings are not configured. Please configure the TCP/IP settings " \
         "before issuing this command.") \
    CODE(46, VOKA_STATUS_ISCSI_NOT_ENABLED, \
         "iSCSI is not enabled for this LogicalHBA. Please enable iSCSI before issuing this command.") \
    CODE(47, VOKA_STATUS_CANNOT_DISABLE, "LogicalHBA0 is always enabled. It cannot be disabled.") \
    CODE(48, VOKA_STATUS_CANNOT_SET, \
         "This property is non settable as there is only one NIC PCI function for this port. Currently, the entire " \
         "bandwidth is allocated for this interface.") \
    CODE(49, VOKA_STATUS_CANNOT_SET_DEFAULT_GATEWAY, \
         "Cannot set the default gateway as DHCP is enabled. Please disable DHCP before setting the default " \
         "gateway.") \
    CODE(50, VOKA_STATUS_NOT_IN_SAME_SUBNET, \
         "Gateway cannot be set as the value is not in same subnet with the IP Address.") \
    CODE(51, VOKA_STATUS_CANNOT_SET_BWG, "Cannot set bandwidth as total bandwidth exceeds 100 percent.") \
    CODE(52, VOKA_STATUS_LINK_DOWN, "The Link Status is Down. Please check the cable.") \
    CODE(53, VOKA_STATUS_PING_FAILED, \
         "Ping failed. Please check cable and network connections and make sure that the IP address is valid. For " \
         "more information, see the Troubleshooting section in Tarvex documentation.") \
    CODE(54, VOKA_STATUS_BACKEND_LAST_ERROR, "Backend last Error") \
    CODE(55, VOKA_STATUS_REBOOT_REQUIRED, \
         "Tarvex firmware has been updated. Please reboot your system for the changes to take effect.") \
    CODE(56, VOKA_STATUS_ALREADY_CONFIGURED_IP, \
         "The IP address settings match the existing configuration. No changes have been made to the configuration.") \
    CODE(57, VOKA_STATUS_ALREADY_CONFIGURED_DHCP, \
         "The DHCP settings are already configured. No changes have been made to the existing configuration.") \
    CODE(58, VOKA_STATUS_ETO_FAILED, \
         "Target is logged in successfully but setting Extended Timeout (ETO) has failed. Error recovery to this " \
         "session may not work as expected. Please check voka2d.log file for more information.") \
    CODE(59, VOKA_STATUS_ESX_RESCAN_FAILED, \
         "Target is logged-in successfully, but failed to rescan LUNs. Please do a manual rescan of LUNs to see " \
         "all the LUNs.") \
    CODE(60, VOKA_STATUS_DUMP_TRANS_RECV_DATA, "Dump of page data in hexadecimal format.") \
    CODE(61, VOKA_STATUS_DUMP_PCI_DATA, "Dump of PCI configuration space in hexadecimal format.") \
    CODE(62, VOKA_STATUS_LOOP_BACK_TEST, \
         "Failed to perform loop back test. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(63, VOKA_STATUS_DDR_DMA_TEST, \
         "Failed to perform DDR DMA test. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(64, VOKA_STATUS_DUMP_DATA, \
         "Failed to dump transceiver data. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(65, VOKA_STATUS_FAT_DATA, \
         "Unable to retrieve FAT data. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(66, VOKA_STATUS_INVALID_FAT_FILE, "Invalid FAT file name. Please use valid FAT file name.") \
    CODE(67, VOKA_STATUS_PORT_NOT_SAME, \
         "Source port number and destination port number should be same for MAC loopback, PHY loopback and one " \
         "port loopback.") \
    CODE(68, VOKA_STATUS_PORT_SAME, \
         "Source port number and destination port number should be different for two port loopback.") \
    CODE(69, VOKA_STATUS_IPADDR_DUP_DETECTED, \
         "Duplicate IP address detected. Please check that the IP address given is not conflicting with an " \
         "existing IP address in the subnet. Choose a unique IP address.") \
    CODE(70, VOKA_STATUS_SET_NOT_SUPPORTED, "Setting this property is not supported in this OS.") \
    CODE(71, VOKA_STATUS_ISID_ALREADY_IN_USE, \
         "A session already exists with the given ISID Qualifier. Please provide a different ISID Qualifier.") \
    CODE(72, VOKA_STATUS_GET_PORT_STATE, \
         "Failed to get port status. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(73, VOKA_STATUS_SET_PORT_STATE, \
         "Failed to set port status. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(74, VOKA_STATUS_OEM_PARAMS, \
         "Failed to obtain OEM attributes. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(75, VOKA_STATUS_GET_PORT_NAME, \
         "Failed to get port name. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(76, VOKA_STATUS_MAC_QUERY, \
         "Failed to get permanent MAC address. Application internal error occurred. Please check voka2d.log file " \
         "for more information.") \
    CODE(77, VOKA_STATUS_NO_FAT_DATA, "There is no FAT data to be retrieved.") \
    CODE(78, VOKA_STATUS_INVALID_PATTERN, "Invalid pattern value. Please provide a valid hexadecimal value.") \
    CODE(79, VOKA_STATUS_REFRESH_TARGET_FAILURE, \
         "Some SendTargetsPortals have failed to discover targets. Please check if all the SendTargetsPortals are " \
         "available.") \
    CODE(80, VOKA_STATUS_GET_DISCOVERY_FAILED, \
         "Failed to get discovery params. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(81, VOKA_STATUS_SET_DISCOVERY_FAILED, \
         "Failed to set discovery params. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(82, VOKA_STATUS_GET_TARGET_ID_FAILED, \
         "Failed to get target IDs. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(83, VOKA_STATUS_GET_TARGET_FAILURE, \
         "Failed to get a target. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(84, VOKA_STATUS_SESSION_ID_FAILURE, \
         "Failed to get the active session IDs. Application internal error occurred. Please check voka2d.log file " \
         "for more information.") \
    CODE(85, VOKA_STATUS_GET_SESSION_FAILED, \
         "Failed to get a session. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(86, VOKA_STATUS_GET_SESSION_CONFIG, \
         "Cannot get session config params. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(87, VOKA_STATUS_SET_SESSION_CONFIG, \
         "Cannot set session config params. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(88, VOKA_STATUS_PERSIST_LOGIN_FAILED, "Failed to get persistent logins.") \
    CODE(89, VOKA_STATUS_INVALID_PARTITION_TYPE, \
         "Invalid partition type found in the given TFI file. TFI file given may be corrupted. Please check " \
         "voka2d.log file for more information.") \
    CODE(90, VOKA_STATUS_PASS_THRU_FAILED, \
         "Failed to get LUN info. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(91, VOKA_STATUS_NODE_ATTRIB_FAILED, \
         "Cannot get node attribute params. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(92, VOKA_STATUS_SESSION_ATTRIB_FAILED, \
         "Failed to obtain session attribute params. Application internal error occurred. Please check voka2d.log " \
         "file for more information.") \
    CODE(93, VOKA_STATUS_NIC_CONFIG_FAILED, \
         "Failed to obtain NIC configuration params. Application internal error occurred. Please check voka2d.log " \
         "file for more information.") \
    CODE(94, VOKA_STATUS_ACTIVE_PORT, \
         "Failed to get physical port. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(95, VOKA_STATUS_INTR_STATS, \
         "Failed to obtain initiator statistics params. Application internal error occurred. Please check " \
         "voka2d.log file for more information.") \
    CODE(96, VOKA_STATUS_INTR_LOGIN_STATS, \
         "Failed to obtain initiator login statistics params. Application internal error occurred. Please check " \
         "voka2d.log file for more information.") \
    CODE(97, VOKA_STATUS_GET_ARP_TABLE, \
         "Cannot retrieve ARP table entries. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(98, VOKA_STATUS_GET_INTERFACE_ID, \
         "Failed to retrieve interface ids. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(99, VOKA_STATUS_GET_INTERFACE_INFO, \
         "Cannot obtain interface info. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(100, VOKA_STATUS_GET_ROUTE_TABLE, \
         "Cannot retrieve route table entries. Application internal error occurred. Please check voka2d.log file " \
         "for more information.") \
    CODE(101, VOKA_STATUS_GET_DCBX_FAILED, \
         "Cannot obtain DCBX properties. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(102, VOKA_STATUS_SET_DCBX_FAILED, \
         "Cannot set DCBX properites. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(103, VOKA_STATUS_GET_DCBX_MODE_FAILED, \
         "Cannot get DCBX mode. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(104, VOKA_STATUS_SET_DCBX_MODE_FAILED, \
         "Cannot set DCBX mode. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(105, VOKA_STATUS_GET_LLDP_FAILED, \
         "Cannot obtain LLDP properites. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(106, VOKA_STATUS_SET_LLDP_FAILED, \
         "Cannot set LLDP properites. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(107, VOKA_STATUS_GET_LLDP_STATS_FAILED, \
         "Cannot obtain LLDP statistics properties. Application internal error occurred. Please check voka2d.log " \
         "file for more information.") \
    CODE(108, VOKA_STATUS_GET_DCBX_MIB_FAILED, \
         "Cannot obtain DCBX MIB params. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(109, VOKA_STATUS_CNTR_ATTRIBS_FAILED, \
         "Failed to obtain controller attributes. Application internal error occurred. Please check voka2d.log " \
         "file for more information.") \
    CODE(110, VOKA_STATUS_GET_INTR_NAME_FAILED, \
         "Failed to obtain initiator name and initiator alias. Application internal error occurred. Please check " \
         "voka2d.log file for more information.") \
    CODE(111, VOKA_STATUS_SET_INTR_NAME_FAILED, \
         "Failed to set initiator name and initiator alias. Application internal error occurred. Please check " \
         "voka2d.log file for more information.") \
    CODE(112, VOKA_STATUS_GET_EVENTLOG_FAILED, \
         "Failed to retrieve event log entries. Application internal error occurred. Please check voka2d.log file " \
         "for more information.") \
    CODE(113, VOKA_STATUS_CLEAR_EVENTLOG_FAILED, \
         "Failed to clear event log entries. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(114, VOKA_STATUS_GET_QOS_FAILED, \
         "Failed to get iSCSI QoS properties. Application internal error occurred. Please check voka2d.log file " \
         "for more information.") \
    CODE(115, VOKA_STATUS_SET_QOS_FAILED, \
         "Failed to set iSCSI QoS properties. Application internal error occurred. Please check voka2d.log file " \
         "for more information.") \
    CODE(116, VOKA_STATUS_INTERNAL_ERROR, \
         "Application internal error occurred. Please check voka2d.log file for more information.") \
    CODE(117, VOKA_STATUS_TARGET_BUSY, \
         "The target logout request did not complete because IOs were pending. Please quiesce IO to the device and " \
         "re-attempt the logout.") \
    CODE(118, VOKA_STATUS_SESSION_COUNT_EXCEEDED, "Exceeded the max Session count.") \
    CODE(119, VOKA_STATUS_SET_BEACON_FAILED, "Failed to enable/disable beacon.") \
    CODE(120, VOKA_STATUS_GET_BEACON_FAILED, "Failed to get beacon state.") \
    CODE(121, VOKA_STATUS_CANNOT_READ_PCI_DATA, "Cannot dump the config region for the given offset.") \
    CODE(122, VOKA_STATUS_CANNOT_MODIFY_IP_RECORD, "Cannot modify the ipaddress record.") \
    CODE(123, VOKA_STATUS_CANNOT_DISABLE_DHCP, "Unable to disable DHCP.") \
    CODE(124, VOKA_STATUS_CANNOT_SET_VLAN, "Cannot set VLAN priority.") \
    CODE(125, VOKA_STATUS_CANNOT_GET_BOOT_TARGET, "Unable to obtain whether target is having boot session.") \
    CODE(126, VOKA_STATUS_CANNOT_LOGOUT, \
         "Cannot logout the session as it is an active boot session. Please use the iSCSIBootSetup configuration " \
         "utility to logout the session.") \
    CODE(127, VOKA_STATUS_DEL_PERSIST_FAILED, "Failed to delete persistency of the session.") \
    CODE(128, VOKA_STATUS_ADD_PERSIST_FAILED, "Failed to make a persistent session.") \
    CODE(129, VOKA_STATUS_CANNOT_SAVE_ROUTE, "Cannot add/delete route table entry.") \
    CODE(130, VOKA_STATUS_CANNOT_SAVE_ARP, "Cannot add/delete ARP table entry.") \
    CODE(131, VOKA_STATUS_CANNOT_DISCOVER_TARGET, "Unable to discover targets for the sendtargetportal.") \
    CODE(132, VOKA_STATUS_CANNOT_SET_GATEWAY, \
         "Cannot set the Default Gateway. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(133, VOKA_STATUS_CANNOT_GET_GATEWAY, \
         "Cannot get the Default Gateway. Application internal error occurred. Please check voka2d.log file for " \
         "more information.") \
    CODE(134, VOKA_STATUS_MISSING_PARAMETER, \
         "BeaconDuration or StatusDuration parameter is missing. Please provide the parameter value while enabling " \
         "the beacon state.") \
    CODE(135, VOKA_STATUS_CANNOT_ENABLE_DHCP, "Firmware failed to enable DHCP.") \
    CODE(136, VOKA_STATUS_CRC_MISMATCH, "Unable to flash the firmware image as there is a CRC mismatch.") \
    CODE(137, VOKA_STATUS_ONE_WAY_CHAP, \
         "InitiatorCHAPName and InitiatorSecret are not required in case of One way CHAP authentication method. " \
         "Ignoring the values.") \
    CODE(138, VOKA_STATUS_MUTUAL_CHAP, \
         "InitiatorCHAPName and InitiatorSecret are required in case of Mutual CHAP authentication method. Either " \
         "InitiatorCHAPName and InitiatorSecret are not provided or invalid values are given to them. Please " \
         "provide valid values for InitiatorCHAPName and InitiatorSecret.") \
    CODE(139, VOKA_STATUS_SET_VX_CONF_FAILED, \
         "Failed to change the personality of the adapter. Application internal error occurred. Please check " \
         "voka2d.log file for more information.") \
    CODE(140, VOKA_STATUS_GET_VX_CONF_FAILED, \
         "Cannot get the personality of the adapter. Application internal error occurred. Please check voka2d.log " \
         "file for more information.") \
    CODE(141, VOKA_STATUS_GET_BOOT_CONFIG, \
         "Unable to obtain boot status. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(142, VOKA_STATUS_SET_BOOT_CONFIG, \
         "Cannot set boot status. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(143, VOKA_STATUS_PERSONALITY_CHANGED, \
         "Tarvex personality has been changed. Please reboot your system for the changes to take effect.") \
    CODE(144, VOKA_STATUS_LOGIN_NOT_FOUND, "The requested target does not exist at this address.") \
    CODE(145, VOKA_STATUS_NCSI_STATUS_DISABLED, "Cannot set the property as NCSI status is Disabled.") \
    CODE(146, VOKA_STATUS_INVALID_QOS, "Invalid Value. Valid values are 0, 10 to 1000.") \
    CODE(147, VOKA_STATUS_IMAGE_NOT_FOUND, "NCSI Image not Found.") \
    CODE(148, VOKA_STATUS_SAME_VERSION_FLASHED, "Already Same Version Exists.") \
    CODE(149, VOKA_STATUS_NOT_SUPPORTED, "This Operation is not supported.") \
    CODE(150, VOKA_STATUS_BEACON_NOT_SUPPORTED, "Beaconing is not supported on this model of Tarvex controller.") \
    CODE(151, VOKA_STATUS_PERSONALITY_NOT_SUPPORTED, \
         "The Personality Change attempted is not supported on this Tarvex controller.") \
    CODE(152, VOKA_STATUS_DCBX_CHANGED_REBOOT, \
         "DCBX mode has changed. Please, reboot the system for the new mode to take effect.") \
    CODE(153, VOKA_STATUS_LOOPBACK_MODE_NOT_SUPPORTED, \
         "This LoopBack type is not supported on this Tarvex controller.") \
    CODE(154, VOKA_STATUS_LOOPBACK_MODE_ALREADY_IN_LOOPBACK, \
         "The given port is already in loopback state, only after exiting this loopback mode, a new loopback type " \
         "can be applied.") \
    CODE(155, VOKA_STATUS_LOOPBACK_MODE_NOT_SET, \
         "This loopback mode is not set. Please set loopback mode using EnterLoopBackMode command before running " \
         "this test.") \
    CODE(156, VOKA_STATUS_MAX_TARGETS_REACHED, "Failed to add a target. Max targets are reached.") \
    CODE(157, VOKA_STATUS_MAC_SET_FAILED, \
         "Failed to set permanent MAC address. Application internal error occurred. Please check voka2d.log file " \
         "for more information.") \
    CODE(158, VOKA_STATUS_CANNOT_ADD_TLV, "Failed to add ApplicationTLV. Max ApplicationTLV's are reached.") \
    CODE(159, VOKA_STATUS_MAC_QUERY_SEEPROM, \
         "Failed to retrieve the factory default MAC address for the given function. Application internal error " \
         "occurred. Please check voka2d.log file for more information.") \
    CODE(160, VOKA_STATUS_GET_LAST_MAC, \
         "Failed to get MACAddress. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(161, VOKA_STATUS_SET_LAST_MAC, \
         "Failed to set MACAddress. Application internal error occurred. Please check voka2d.log file for more " \
         "information.") \
    CODE(162, VOKA_STATUS_INVALID_FLASH, "The TFI file given is not compatible with this controller.") \
    CODE(163, VOKA_STATUS_FAILED_GET_VXTYPE, "Failed to get the controller type.") \
    CODE(164, VOKA_STATUS_LOGIN_SERVICE_UNAVAILABLE, \
         "Login Service not available. Please make sure that the target is operational.") \
    CODE(165, VOKA_STATUS_CANNOT_CONFIGURE_IPADDRESS, \
         "Failed to configure IP address controller has one or more iSCSI sessions open.") \
    CODE(166, VOKA_STATUS_FAILED_FLASH, "Failed to upgrade the firmware.") \
    CODE(167, VOKA_STATUS_MAC_MAX_BYTECOUNT, "Maximum ByteCount supported for MACLoopBack is 4056.") \
    CODE(168, VOKA_STATUS_PHYLOOPBACK_NOT_SUPPORTED, "PhyLoopBack is not supported on this controller.") \
    CODE(169, VOKA_STATUS_DHCP_DISABLE_FAILED, "Failed to disable DHCP as there are one or more iSCSI sessions open.") \
    CODE(170, VOKA_STATUS_NO_PHBA_FOUND, "Failed to get PhysicalHBA for the given SourcePortNumber.") \
    CODE(171, VOKA_STATUS_NO_LOOPBACK_SET, "No LoopBack Mode is set on this port.") \
    CODE(172, VOKA_STATUS_MODE_ALREADY_SET, "The specified LoopBack mode is already set.") \
    CODE(173, VOKA_STATUS_FLASH_IN_OPERATION, "UpgradeFlash is already running in some other application.") \
    CODE(174, VOKA_STATUS_NO_ACTIVE_SESSIONS, "No active sessions are present to logout the target.") \
    CODE(175, VOKA_STATUS_TGTTBL_FULL, "The Target count exceeded the configured maximum limit.") \
    CODE(176, VOKA_STATUS_GET_AVAIL_PERSONALITIES_FAILED, \
         "Failed to get the available personalities for the controller. Please check voka2d.log file for more " \
         "information.") \
    CODE(177, VOKA_STATUS_GET_CONF_PERSONALITY_FAILED, \
         "Failed to get the configured personality for the controller. Please check voka2d.log file for more " \
         "information.") \
    UNUSED(178) \
    UNUSED(179) \
    UNUSED(180) \
    UNUSED(181) \
    UNUSED(182) \
    UNUSED(183) \
    CODE(184, VOKA_STATUS_ERASED_REBOOT, \
         "Erased the Configuration. Please reboot your system for the changes to take effect.") \
    CODE(185, VOKA_STATUS_GET_VNIC_STATS_FAILED, \
         "Failed to get vNIC status. Please check voka2d.log file for more information.") \
    CODE(186, VOKA_STATUS_GET_VNIC_NAME_FAILED, \
         "Failed to get vNIC config data. Please check voka2d.log file for more information.") \
    CODE(187, VOKA_STATUS_PORTDISC_ERASE_FAILED, \
         "Failed to erase port and discovery configuration. Please check voka2d.log file for more information.") \
    CODE(188, VOKA_STATUS_NIC_ERASE_FAILED, \
         "Failed to erase nic settings. Please check voka2d.log file for more information.") \
    UNUSED(189) \
    UNUSED(190) \
    CODE(191, VOKA_STATUS_DUMPDATA_NOT_SUPPORTED, \
         "DumpTransceiverData is not supported on this model of Tarvex controller.") \
    CODE(192, VOKA_STATUS_CNTR_ADDITIONAL_ATTRIBS_FAILED, \
         "Failed to obtain additional controller attributes. Application internal error occurred. Please check " \
         "voka2d.log file for more information.") \
    CODE(193, VOKA_STATUS_CANNOT_SET_PREFFERED, \
         "Cannot set the digest level to Preferred when the digest is default value.") \
    CODE(194, VOKA_STATUS_CANNOT_SET_NONE, "Cannot set the digest to default when level is set to Preferred.") \
    CODE(195, VOKA_STATUS_INSUFFICIENT_PRIVILEGE, "IOCTL is not supported with the current privilege level.") \
    CODE(196, VOKA_STATUS_NOT_SUPPORTED_FOR_VF, "IOCTL is not supported for the VF at all.") \
    CODE(197, VOKA_STATUS_SESSIONS_PRESENT, \
         "Cannot delete the TargetPortal with session that is logged-in. Please perform an OEMKVLogOut for the " \
         "iSCSI session and the TargetPortal can then be deleted.") \
    CODE(198, VOKA_STATUS_LOOPBACK_MODE_NO_MODULE, \
         "Loopback test failed because module is not inserted for loopback test.") \
    CODE(199, MGMT_STATUS_FAILED_GET_PCIE, \
         "Failed to get PCI properties. Please check voka2d.log file for more information.") \
    CODE(200, VOKA_STATUS_GET_EXT_FAT, \
         "Failed to get EXTFAT properties. Please check voka2d.log file for more information.") \
    CODE(201, VOKA_STATUS_GET_EXTFAT_CAPABILTES, \
         "Failed to get EXTFAT Capabilities properties. Please check voka2d.log file for more information.") \
    CODE(202, VOKA_STATUS_SET_EXTFAT_DATA, \
         "Failed to set EXTFAT properties. Please check voka2d.log file for more information.") \
    CODE(203, VOKA_STATUS_SET_EXTFAT_CAPABILTES, \
         "Failed to set EXTFAT Capabilities properties. Please check voka2d.log file for more information.") \
    CODE(204, VOKA_STATUS_EXTFAT_CONFIGURE_SNAPSHOT, \
         "Failed to Configure Snapshot.Please check voka2d.log file for more information.") \
    CODE(205, VOKA_STATUS_NO_EXTFAT_DATA, \
         "There is no ExtFat Data to be retreived. Because number of log entries are Zero.") \
    CODE(206, VOKA_STATUS_RETRIEVE_EXTFAT_DATA, \
         "Failed to RetrieveExtFAT Data. Please check voka2d.log file for more information.") \
    CODE(207, VOKA_STATUS_READ_STRING_TABLE, \
         "Failed to Read ExtFat String Table. Please check voka2d.log file for more information.") \
    CODE(208, VOKA_STATUS_GET_TX_THROTTEL, \
         "Failed to get TXThrottel property. Please check voka2d.log file for more information.") \
    CODE(209, VOKA_STATUS_SET_TX_THROTTEL, \
         "Failed to set TXThrottel property. Please check voka2d.log file for more information.") \
    CODE(210, VOKA_STATUS_CANNOT_SET_TX_THROTTEL, "Setting TXThrottel is not Supported on this type of adapter.") \
    CODE(211, VOKA_STATUS_ENABLELOGGING, \
         "Failed to Perform EnableLoggingOnAllModules. Please check voka2d.log file for more information.") \
    CODE(212, VOKA_STATUS_DISABLELOGGING, \
         "Failed to Perform DisableLoggingOnAllModules. Please check voka2d.log file for more information.") \
    CODE(213, VOKA_STATUS_INVALID_OPCODE, \
         "IOCTL Failed with Invalid Opcode. Please check voka2d.log file for more information.") \
    CODE(214, VOKA_STATUS_PORTAL_FOUND, \
         "Given TargetPortal already exist. Please given another Target IPaddress and PortNumber") \
    CODE(215, VOKA_STATUS_GET_BASET_STATS, \
         "Failed to get 10BaseT Stats. Please check voka2d.log file for more information.") \
    CODE(216, VOKA_STATUS_TGTCABLE_NEED, "TargetCable should be given when TestType is CrossTalk.") \
    CODE(217, VOKA_STATUS_SELF_TEST_FAILED, \
         "Failed to run 10BaseT SelfTest. Please check voka2d.log file for more information.") \
    CODE(218, VOKA_STATUS_RUN_TDR_TEST_FAILED, \
         "Failed to run RunTDR test. Please check voka2d.log file for more information.") \
    CODE(219, VOKA_STATUS_SET_NCSI_DYNAMIC, \
         "Failed to set NCSI Dynamic Configuration properties. Please check voka2d.log file for more information.") \
    CODE(220, VOKA_STATUS_GET_10BASET_NVPVALUE, \
         "Failed to get 10BaseT NVPValue. Please check voka2d.log file for more information.") \
    CODE(221, VOKA_STATUS_SET_BASET_NVPVALUE, \
         "Failed to Set 10BaseT NVPValue. Please check voka2d.log file for more information.") \
    CODE(222, VOKA_STATUS_SET_LINK_SPEED_FAILED, \
         "Failed to SetPortSpeed. Please check voka2d.log file for more information.") \
    CODE(223, VOKA_STATUS_SPEED_FORCE, \
         "Failed to SetPortSpeed. When Mode is Force, valid speed values are 1Gb or 10Gb.") \
    CODE(224, VOKA_STATUS_SPEED_DAC_CABLE, "Failed to SetPortSpeed. DAC Cable Length is required when mode is Force.") \
    CODE(225, VOKA_STATUS_SPEED_REQURIED, \
         "Failed to SetPortSpeed. Speed is requried when Mode is Force or Auto-Negotiate.") \
    CODE(226, VOKA_STATUS_SETSPEED_NOT_SUPPORTED_ON_VX2, \
         "Failed to SetPortSpeed. This command is not Supported on VX2 controller.") \
    CODE(227, VOKA_STATUS_LOGICAL_LINK_STATUS, \
         "Failed to get LogicalLinkStatus.Please check voka2d.log file for more information.") \
    CODE(228, VOKA_STATUS_PHY_DETAILS_FAILED, \
         "Failed to get PHY Detail properties. Please check voka2d.log file for more information.") \
    CODE(229, VOKA_STATUS_SET_PORTSPEED_NOT_SUPPORTED, \
         "Failed to SetPortSpeed. Please check ANSpeedsSupported and ForceSpeedsSupported properties for supported " \
         "PortSpeed values on existing PHY.") \
    CODE(230, VOKA_STATUS_GET_LINK_SPEED_FAILED, \
         "Failed to get link speed properties. Please check voka2d.log file for more information.") \
    CODE(231, VOKA_STATUS_NO_PORT_FOUND, "There is no PhysicalHBA for the given SourcePortNumber.") \
    CODE(232, VOKA_STATUS_ENTER_LOOPBACK_FAILED, \
         "Enter LoopBack Mode failed. Please check voka2d.log file for more information.") \
    CODE(233, VOKA_STATUS_EXIT_LOOPBACK_FAILED, \
         "Exit LoopBack Mode failed. Please check voka2d.log file for more information.") \
    CODE(234, VOKA_STATUS_GET_LOOPBACK_FAILED, \
         "Failed to get LoopBack Mode. Please check voka2d.log file for more information.") \
    CODE(235, VOKA_STATUS_FLASH_ON_VM, "Firmware update cannot be performed on a SR-IOV virtual function.") \
    CODE(236, VOKA_STATUS_BEACON_OPERATION_ALREADY_ACTIVE, \
         "Failed set Beacon. Beacon operation is already in active state.") \
    CODE(237, VOKA_STATUS_LOGIN_FAILED, "Login command failed. Please check voka2d.log file for more information.") \
    UNUSED(238) \
    CODE(239, VOKA_STATUS_IMMEDIATE_REBOOT_REQUIRED, \
         "The operation completed successfully. Please reboot the machine immediately in order to avoid " \
         "inconsistent behaviour.") \
    CODE(240, VOKA_STATUS_SPEED_ALREADY_CONFIGURED, \
         "Given port speed settings are already configured. No changes done.") \
    CODE(241, VOKA_STATUS_GET_SRIOV_STATE, \
         "Failed to get SRIOV state for the interface. Please check voka2d.log file for more information.") \
    CODE(242, VOKA_STATUS_SET_SRIOV_STATE, \
         "Failed to set SRIOV state for the interface. Please check voka2d.log file for more information.") \
    CODE(243, VOKA_STATUS_LOGIN_DIGEST_ERROR, "Failed to login due to mismatch in CRC Configuration.") \
    CODE(244, VOKA_STATUS_BEACON_ALREADY_DISABLED, "Beacon is already in disabled state.") \
    CODE(245, VOKA_STATUS_EXCEED_ROUTE_ENTRIES, "Failed to add route entries. Exceed maximum manual route entries.") \
    CODE(246, VOKA_STATUS_CURRENT_MAC_QUERY, \
         "Failed to get current MACAddress. Please check voka2d.log file for more information.") \
    CODE(247, VOKA_STATUS_SRIOV_NOT_SUPPORTED, \
         "Failed to change SRIOVState. SRIOV state change is not supported on this function.") \
    CODE(248, VOKA_STATUS_LOOPBACK_TRANSMIT_FAILURE, \
         "Failed to perform loop back test. An error occurred in the transmit path of the loopback test.") \
    CODE(249, VOKA_STATUS_LOOPBACK_RECEIVE_FAILURE, \
         "Failed to perform loop back test. An error occurred in the receive path of the loopback test.") \
    CODE(250, VOKA_STATUS_LOOPBACK_DATA_MISMATCH, \
         "Failed to perform loop back test. Data integrity failure in the transmitted vs received packet.") \
    CODE(251, VOKA_STATUS_LOOPBACK_TIMEOUT, "Failed to perform loop back test. Timed out on loopback test.") \
    CODE(252, VOKA_STATUS_SRIOV_CHANGED_REBOOT, \
         "Changed the SRIOV state successfully. Please reboot the machine for changes to take effect.") \
    CODE(253, VOKA_STATUS_XMC_ENABLED, "Enabling SRIOV is not supported when XMC is enabled.") \
    CODE(254, VOKA_STATUS_ALREADY_SRIOV_DISABLED, "SRIOV is already in disabled state. No changes done.") \
    CODE(255, VOKA_STATUS_ALREADY_SRIOV_ENABLED, "SRIOV is already in enabled state. No changes done.") \
    CODE(256, VOKA_STATUS_OPERATION_NOT_SUPPORTED_ON_VM, \
         "Performed operation is not supported on a SR-IOV virtual function.") \
    CODE(257, VOKA_STATUS_INVALID_FILE_PATH_NAME, \
         "Invalid file name or path name given. Please provide valid file name or path name.") \
    CODE(258, VOKA_STATUS_SET_BOOT_TARGET, \
         "Failed to set this session as boot target. Please check voka2d.log file for more information.") \
    CODE(259, VOKA_STATUS_NOT_SUPPORTED_FOR_PELLION, "This operation is not supported on this controller.") \
    CODE(260, VOKA_STATUS_1GBSPEED_NOT_SUPPORTED, "When vNIC is Enabled 1GB port speed is not supported.") \
    CODE(261, VOKA_STATUS_SETTING_VF_PROP_NOT_SUPPORTED, \
         "Failed to set the property. Setting specified VF property is not supported.") \
    CODE(262, VOKA_STATUS_INCOMPATIBLE_IMAGE, "The image is incompatibale for the controller.") \
    CODE(263, VOKA_STATUS_INVALID_IMAGE_FORMAT, \
         "Invalid file format. Please use the valid file and check voka2d.log file for more information.") \
    CODE(264, VOKA_STATUS_FAILED_GET_FIRMWARE_VERSION, \
         "Firmware download completed but failed to get ActiveFirmwareVersion and FirmwareVersionOnFlash " \
         "properties. Please check voka2d.log file for more information.") \
    CODE(265, VOKA_STATUS_GET_COREDUMP_PROPS_FAILED, \
         "Failed to get core dump properties. Please check voka2d.log file for more information.") \
    CODE(266, VOKA_STATUS_GET_COREDUMP_COMP_PROPS_FAILED, \
         "Failed to get core dump component properties. Please check voka2d.log file for more information.") \
    CODE(267, VOKA_STATUS_GET_COREDUMP_SEG_PROPS_FAILED, \
         "Failed to get core dump segment properties. Please check voka2d.log file for more information.") \
    CODE(268, VOKA_STATUS_NO_COMPONENTS_TO_RETRIEVE, \
         "There are no components to retrieve core dump. Please check voka2d.log file for more information.") \
    CODE(269, VOKA_STATUS_GET_SEGMENT_FAILED, \
         "Failed to get core dump segment. Please check voka2d.log file for more information.") \
    CODE(270, VOKA_STATUS_CREATING_COREDUMP_FAILED, \
         "Failed to create core dump file. Please check voka2d.log file for more information.") \
    CODE(271, VOKA_STATUS_NO_DATA_AVAILABLE, "No data avaialable to read.") \
    CODE(272, VOKA_STATUS_NTWK_BOOT_NOT_SUPPORTED_ON_FUNC, \
         "Configuring Network boot is not supported on this function.") \
    CODE(273, VOKA_STATUS_NTWK_BOOT_NOT_SUPPORTED, "Give Network Boot method is not supported.") \
    CODE(274, VOKA_STATUS_NTWK_BOOT_METHOD_NEEDED, \
         "Failed to configure NetworkBoot. When NetworkBootState is enabled, need to provide valid " \
         "NetworkBootMethod.") \
    CODE(275, VOKA_STATUS_GET_PROFILE_LIST_FAILED, \
         "Failed to get profile list. Please check voka2d.log file for more information.") \
    CODE(276, VOKA_STATUS_GET_PROFILE_CAP_FAILED, \
         "Failed to get profile capacities. Please check voka2d.log file for more information.") \
    CODE(277, VOKA_STATUS_GET_ACTIVE_PROFILE_FAILED, \
         "Failed to get active profile. Please check voka2d.log file for more information.") \
    CODE(278, VOKA_STATUS_GET_PROFILE_CONFIG_FAILED, \
         "Failed to get profile config. Please check voka2d.log file for more information.") \
    CODE(279, VOKA_STATUS_GET_RESET_FAILED, \
         "Failed to get reset needed. Please check voka2d.log file for more information.") \
    CODE(280, VOKA_STATUS_ACTIVE_PROFILE_REBOOT, \
         "Profile configured successfully. Please reboot your system for the changes to take effect.") \
    CODE(281, VOKA_STATUS_SET_ACTIVE_PROFILE, \
         "Failed to set active profile. Please check voka2d.log file for more information.") \
    CODE(282, VOKA_STATUS_PORTS_CONFIG_FAILED, "Failed to SetPortProtocol. Please check the input parameters.") \
    CODE(283, VOKA_STATUS_SET_PROFILE_CONFIG_FAILED, \
         "Failed to SetPortProtocol. Please check voka2d.log file for more information.") \
    CODE(284, VOKA_STATUS_MULTI_CHANNEL_STATE_CHANGE, \
         "MultiChannel state change. Please reboot your system for the changes to take effect.") \
    CODE(285, VOKA_STATUS_CONF_CHANNEL_PARAM_NOT_SUPPORTTED, \
         "Configuring channel parameter is not supported when LogicalLinkState is disabled.") \
    CODE(286, VOKA_STATUS_CONF_LPVID_NOT_SUPPORTTED, "Configuring LPVID is not supported for Storage functions.") \
    CODE(287, VOKA_STATUS_MIN_BW_GRT_THAN_MAX_BW, \
         "Failed to configure QoS.Min Bandwidth is greater then Max Bandwidth.") \
    CODE(288, VOKA_STATUS_TRY_PROFILE_V0, "Failed to get CurrentPersonality. Try old Profile Config IOCTL.") \
    CODE(289, VOKA_STATUS_MULTI_CHANNEL_NOT_SUPPORTED, "Configuring Multi Channel is not supported on given adapter.") \
    CODE(290, VOKA_STATUS_MAX_ROUTABLE_LIMIT_REACHED, "Max Limit of Routable address reached.") \
    CODE(291, VOKA_STATUS_OPERATION_NOT_SUPPORTED, \
         "Failed to execute the command. Because operation is not supported on this adapter.") \
    CODE(292, VOKA_STATUS_GET_CAPABILITIES_FAILED, \
         "Failed to get capabilities. Please check voka2d.log file for more information.") \
    CODE(293, VOKA_STATUS_CHANNEL_TYPE_REQURIED, "Failed to execute command. Please specify ChannelType.") \
    CODE(294, VOKA_STATUS_MCTYPES_NOT_SUPPORTED, "Failed to execute command. Given channel type is not supported.") \
    CODE(295, VOKA_STATUS_ARM_TIMEOUT, "ARM pass through IOCTL failed, because ARM timedout.") \
    CODE(296, VOKA_STATUS_MS_NOT_SUPPORTED, \
         "Multiple session Login using same TargetName and Portal is not supported by Open-iSCSI driver.") \
    CODE(297, VOKA_STATUS_VEPA_NOT_SUPPORTED, "Failed to configure VEPAState. VEPA is not supported on this adapter.") \
    CODE(298, VOKA_STATUS_FFV_NOT_SUPPORTED, "Failed to configure FFVName. FFVName is not supported on this adapter.") \
    CODE(299, VOKA_STATUS_CFG_BOOT_SESSION_NOT_SUPPORTED, \
         "Configuring boot session is not supported by Open-iSCSI driver.") \
    CODE(300, VOKA_STATUS_SET_FACT_PRO_CFG_FAILED, \
         "Failed to Set Factory profile default settings. Please check voka2d.log file for more information.") \
    CODE(301, VOKA_STATUS_SET_FACT_PRO_CFG_NOT_SUPPORTED, \
         "Setting factory profile default settings is not supported on this adapter.") \
    CODE(302, VOKA_STATUS_CFG_ETO_NOT_SUPPORTED, "Configuring ETO is not supported by Open-iSCSI driver.") \
    CODE(303, VOKA_STATUS_CMD_NOT_SUPPORTED, "Performed command is not supported on given adapter.") \
    CODE(304, VOKA_STATUS_CONFIG_STATE_CHANGED, \
         "User requested configuration changed successfully. Please reboot your system for the changes to take " \
         "effect.") \
    CODE(305, VOKA_STATUS_SAVE_PROFILE_FAILED, \
         "Failed to save configured profile, because invalid configuration provided. Please check the " \
         "configuration.") \
    CODE(306, VOKA_STATUS_ADD_BOOT_TLV_FAILED, \
         "Target Login succeeded, but failed to add the iSCSI Boot Target TLV in the iSCSI Region in firmware.") \
    CODE(307, VOKA_STATUS_DELETE_BOOT_TLV_FAILED, \
         "Failed to delete the iSCSI Boot Target TLV in the iSCSI Region in firmware.") \
    CODE(308, VOKA_STATUS_INVALID_LPVID_RANGE, "Failed to set LPVID. Valid range of LPVID is from 2 to 4094.") \
    CODE(309, VOKA_STATUS_ISNS_DISCOVERY_NOT_SUPPORTED, \
         "Discovering iSNS Targets is not supported through Open-iSCSI driver in this OS.") \
    CODE(310, VOKA_STATUS_ISNS_DHCP_NOT_SUPPORTED, \
         "Discovering iSNSServers through DHCP is not supported in Open-iSCSI driver.") \
    CODE(311, VOKA_STATUS_ADVANCE_MODE_NOT_SUPPORTED, "Configuring AdvanceMode is not supported on this adapter.") \
    CODE(312, VOKA_STATUS_ADVANCE_MODE_REBOOT_REQURIED, \
         "Advance mode settings changed successfully. Please reboot the machine for changes to take effect.") \
    CODE(313, VOKA_STATUS_TESSARA_ADAPTER_NOT_FOUND, \
         "Tessara Adapter Not found. Please make sure Quenmar NIC/iSCSI drivers are installed properly or Tessara " \
         "adapter inserted on PCIe Slot.") \
    CODE(314, VOKA_STATUS_GET_ARI_FAILED, \
         "Failed to get ARI settings. Please check voka2d.log file for more information.") \
    CODE(315, VOKA_STATUS_SET_ARI_FAILED, \
         "Failed to set ARI settings. Please check voka2d.log file for more information.") \
    CODE(316, VOKA_STATUS_SET_ARI_NOT_SUPPORTED, \
         "Failed to SetMaxFunctionNumber. Because this comamnd is not supported on this adapter.") \
    CODE(317, VOKA_STATUS_CHANNEL_NOT_FOUND, "Channel node not found under respective port.") \
    CODE(318, VOKA_STATUS_INT_REBOOT_REQ, \
         "This special firmware release requires the download be performed twice. You must reboot the system and " \
         "download the same firmware file again to complete the download process.") \
    CODE(319, VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED, \
         "Failed to create file under specified directory because write operations are not supported.") \
    CODE(320, VOKA_STATUS_OPEN_ISCSI_RESTART, \
         "InitiatoriSCSIName changed successfully. Please restart Open-iSCSI service for the changes to take " \
         "effect in iscsiadm. For RHEL, issue (/etc/init.d/iscsid restart) and for SLES, issue (service open-iscsi " \
         "restart) commands respectively.") \
    CODE(321, VOKA_STATUS_SCSIWRITE_NOT_SUPPORTED, "SCSIWrite is not supported in Open-iSCSI driver.") \
    CODE(322, VOKA_STATUS_CMD_IN_PROGRESS, "Requested operation is already running in some other application.") \
    CODE(323, VOKA_STATUS_SETTING_CHANNEL_PARAM_NOT_SUPPORTED, \
         "Configuring requested channel parameter is not supported.") \
    CODE(324, VOKA_STATUS_LOOPBACK_NOT_SUPPORTED, "Loopback test is not supported on specific adapter") \
    CODE(325, VOKA_STATUS_CLR_COUNTERS_NOT_SUPPORTED, "ClearCounters test is not supported on specific adapter") \
    CODE(326, VOKA_STATUS_QCN_NOT_SUPPORTED, "Configuring QCN parameters are not supported on this adapter.") \
    CODE(327, VOKA_STATUS_INVALID_REQUEST, "Requested command is not supported on this adapter.") \
    CODE(328, VOKA_STATUS_SET_VOLATILE_MAC_FAILED, "Failed to set Volatile MAC Address.") \
    CODE(329, VOKA_STATUS_NO_LUN_FROM_ISCSIADM, "Failed to get Boot LUNs from iscsiadm.") \
    CODE(330, VOKA_STATUS_IPV6_NOT_SUPPORTED, "IPv6 configuration is not supported on given adapter.") \
    CODE(331, VOKA_STATUS_INVALID_FWCLISTRING, "Given FWCliString not supported.") \
    CODE(332, VOKA_STATUS_GET_LINK_RECONFIG_FAILED, \
         "Failed to get Link Reconfiguration information. Please check voka2d.log file for more information.") \
    CODE(333, VOKA_STATUS_SET_FACTORY_LINK_CFG_NOT_SUPPORTED, \
         "Setting factory Link configuration settings is not supported on this adapter.") \
    CODE(334, VOKA_STATUS_SET_LINK_RECONFIG, \
         "Failed to set Link Reconfiguration settings. Please check voka2d.log file for more information.") \
    CODE(335, VOKA_STATUS_NO_SESSION_HANDLE, "Failed to get the handle for the given Session.") \
    CODE(336, VOKA_STATUS_INVALID_DIGITAL_SIGNATURE, \
         "Failed to flash firmware image because of invalid digital signature.") \
    CODE(337, VOKA_STATUS_DIGITAL_SIGNATURE_MISSING, \
         "Failed to flash firmware image because of digital signature missed in the given TFI.") \
    CODE(338, VOKA_STATUS_RESET_FACTORY_DEFAULTS_NOT_SUPPORTED, \
         "Reset to factory defaults is not supported on this adapter.") \
    CODE(339, VOKA_STATUS_RESET_FACTORY_DEFAULTS_FAILED, "Failed to reset factory defaults on this adapter.") \
    CODE(340, VOKA_STATUS_SET_FEATURES_FAILED, \
         "Failed to get Fleetsight parameter. Please check voka2d.log file for more information.") \
    CODE(341, VOKA_STATUS_MAX_ERROR_CODE_VALUE, "Error")

#define VOKA_STATUS_ENUMERATOR(code, name, message) name = (code),
#define VOKA_STATUS_NO_ENUMERATOR(code)

enum VOKA_STATUS_CODES {
    VOKA_CORE_STATUS_LIST(VOKA_STATUS_ENUMERATOR)
    VOKA_BACKEND_STATUS_LIST(VOKA_STATUS_ENUMERATOR, VOKA_STATUS_NO_ENUMERATOR)
    VOKA_FIRST_BACKEND_STATUS = VOKA_STATUS_INSUFFICIENT_MEMORY
};

/* clang-format on */

#undef VOKA_STATUS_ENUMERATOR
#undef VOKA_STATUS_NO_ENUMERATOR

/** One of VOKA_STATUS_CODES. */
typedef int VOKA_status_t;

#endif
