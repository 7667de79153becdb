// Every command of the firmware: its payload's size, its subsystem and opcode, its route and its header version.
// The payloads' layouts are in wire/.
#pragma once

#include "firmware/command.hpp"

namespace voka {

inline constexpr HeaderVersion kV1 = HeaderVersion::v1;

// ---- Common ----

inline constexpr VariableCommand ioctl_get_mac{{Subsystem::common, 1}};
inline constexpr Command<72> ioctl_get_mac_query{{Subsystem::common, 1}};
inline constexpr Command<12> ioctl_set_mac{{Subsystem::common, 2, Route::nic}};
inline constexpr Command<12> ioctl_get_NIC_link_params{{Subsystem::common, 5}};
inline constexpr Command<12> ioctl_get_link_status_v1{{Subsystem::common, 5, Route::any, kV1}};
inline constexpr Command<24> flashrom_read{{Subsystem::common, 6}};
inline constexpr Command<20> ioctl_erase_ROM{{Subsystem::common, 7}};
inline constexpr Command<32788> flashrom_write{{Subsystem::common, 7}};
inline constexpr Command<32> ioctl_qos_get{{Subsystem::common, 27}};
inline constexpr Command<36> ioctl_qos_set{{Subsystem::common, 28}};
inline constexpr Command<540> ioctl_fetch_controller_attribs{{Subsystem::common, 32}};
inline constexpr Command<4> ioctl_common_get_flow_control{{Subsystem::common, 37}};
inline constexpr Command<4> ioctl_enable_disable_domains{{Subsystem::common, 43, Route::iscsi}};
inline constexpr Command<4> ioctl_get_domain{{Subsystem::common, 44, Route::iscsi}};
inline constexpr Command<8> ioctl_set_port_speed{{Subsystem::common, 57, Route::any, kV1}};
inline constexpr Command<156> ioctl_get_fw_config{{Subsystem::common, 58}};
inline constexpr Command<4> ioctl_pellion_set_port_state{{Subsystem::common, 62, Route::any, kV1}};
inline constexpr Command<4> ioctl_set_port_state{{Subsystem::common, 62}};
inline constexpr Command<24> ioctl_get_vnic_function_stats{{Subsystem::common, 64}};
inline constexpr Command<8> ioctl_get_boot_config{{Subsystem::common, 66}};
inline constexpr Command<8> ioctl_set_boot_config{{Subsystem::common, 67}};
inline constexpr Command<20> ioctl_clear_fat{{Subsystem::common, 68}};
inline constexpr VariableCommand ioctl_retrieve_fat{{Subsystem::common, 68}};
inline constexpr Command<4> ioctl_set_beacon_state{{Subsystem::common, 69}};
inline constexpr Command<4> ioctl_get_beacon_state{{Subsystem::common, 70}};
inline constexpr Command<4> ioctl_get_port_state{{Subsystem::common, 71}};
inline constexpr Command<4> ioctl_pellion_get_port_state{{Subsystem::common, 71, Route::any, kV1}};
inline constexpr Command<264> ioctl_read_pci_conf{{Subsystem::common, 72}};
inline constexpr Command<264> ioctl_pellion_read_trans_recv{{Subsystem::common, 73}};
inline constexpr Command<264> ioctl_read_trans_recv{{Subsystem::common, 73}};
inline constexpr Command<44> ioctl_get_oem_params{{Subsystem::common, 76}};
inline constexpr Command<4> ioctl_get_port_name{{Subsystem::common, 77}};
inline constexpr Command<4> ioctl_get_port_name_v1{{Subsystem::common, 77, Route::any, kV1}};
inline constexpr Command<132> ioctl_get_config_sign{{Subsystem::common, 78, Route::iscsi}};
inline constexpr Command<132> ioctl_set_config_sign{{Subsystem::common, 79, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_vx_conf{{Subsystem::common, 81}};
inline constexpr VariableCommand ioctl_get_vx_conf_V1{{Subsystem::common, 81, Route::any, kV1}};
inline constexpr VariableCommand ioctl_set_vx_conf{{Subsystem::common, 82}};
inline constexpr VariableCommand ioctl_set_vx_conf_V1{{Subsystem::common, 82, Route::any, kV1}};
inline constexpr Command<68> ioctl_get_pci_func_mapping{{Subsystem::common, 83}};
inline constexpr Command<4> ioctl_get_reset_needed{{Subsystem::common, 84}};
inline constexpr Command<72> ioctl_get_ncsi_attributes{{Subsystem::common, 86}};
inline constexpr Command<32> ioctl_set_ncsi_attributes{{Subsystem::common, 87}};
inline constexpr Command<0> ioctl_start_management_service{{Subsystem::common, 88}};
inline constexpr VariableCommand ioctl_get_pellion_vpd_data{{Subsystem::common, 91, Route::any, kV1}};
inline constexpr VariableCommand ioctl_get_vpd_data{{Subsystem::common, 91}};
inline constexpr Command<4> ioctl_get_ari_settings{{Subsystem::common, 94}};
inline constexpr Command<4> ioctl_set_ari_settings{{Subsystem::common, 95}};
inline constexpr Command<24> ioctl_get_phy_details{{Subsystem::common, 102}};
inline constexpr VariableCommand ioctl_get_opg_params{{Subsystem::common, 108}};
inline constexpr Command<512> ioctl_get_available_personalities{{Subsystem::common, 113}};
inline constexpr VariableCommand ioctl_get_configured_personality{{Subsystem::common, 114}};
inline constexpr Command<92> ioctl_get_vnic_function_name{{Subsystem::common, 120}};
inline constexpr Command<612> ioctl_get_cnt_additional_attribs{{Subsystem::common, 121}};
inline constexpr Command<12> ioctl_get_capabilities{{Subsystem::common, 123}};
inline constexpr Command<8> ioctl_set_switch_type{{Subsystem::common, 124}};
inline constexpr VariableCommand ioctl_get_extfat_capabilites{{Subsystem::common, 125}};
inline constexpr VariableCommand ioctl_set_extfat_capabilites{{Subsystem::common, 126}};
inline constexpr Command<8> ioctl_configure_extfat_snapshot{{Subsystem::common, 127}};
inline constexpr VariableCommand ioctl_retrieve_extfat_snapshot{{Subsystem::common, 128}};
inline constexpr VariableCommand ioctl_read_extfat_string_table{{Subsystem::common, 130}};
inline constexpr Command<4> ioctl_set_tx_throttel{{Subsystem::common, 132}};
inline constexpr Command<4> ioctl_get_tx_throttel{{Subsystem::common, 133}};
inline constexpr Command<4> ioctl_get_link_speed{{Subsystem::common, 134}};
inline constexpr Command<532> ioctl_get_mac_list{{Subsystem::common, 147}};
inline constexpr Command<532> ioctl_get_macaddress_list{{Subsystem::common, 147}};
inline constexpr Command<16> ioctl_get_hsw_config{{Subsystem::common, 152, Route::nic}};
inline constexpr Command<20> ioctl_set_hsw_config{{Subsystem::common, 153, Route::nic}};
inline constexpr VariableCommand ioctl_get_profile_cap{{Subsystem::common, 161, Route::any, kV1}};
inline constexpr VariableCommand ioctl_get_common_profile_config{{Subsystem::common, 164}};
inline constexpr VariableCommand ioctl_get_profile_config{{Subsystem::common, 164, Route::any, kV1}};
inline constexpr VariableCommand ioctl_set_common_profile_config{{Subsystem::common, 165}};
inline constexpr VariableCommand ioctl_set_profile_config{{Subsystem::common, 165, Route::any, kV1}};
inline constexpr VariableCommand ioctl_get_profile_list{{Subsystem::common, 166}};
inline constexpr Command<4> ioctl_get_active_profile{{Subsystem::common, 167}};
inline constexpr Command<4> ioctl_set_active_profile{{Subsystem::common, 168}};
inline constexpr Command<8> ioctl_set_factory_profile_config{{Subsystem::common, 169}};
inline constexpr Command<8> ioctl_set_factory_profile_config_v1{{Subsystem::common, 169, Route::any, kV1}};
inline constexpr VariableCommand ioctl_common_read_object_v1{{Subsystem::common, 171, Route::any, kV1}};
inline constexpr VariableCommand ioctl_common_read_object_version1{{Subsystem::common, 171, Route::any, kV1}};
inline constexpr VariableCommand ioctl_common_write_object_v1{{Subsystem::common, 172, Route::any, kV1}};
inline constexpr VariableCommand ioctl_common_write_object_version1{{Subsystem::common, 172, Route::any, kV1}};
inline constexpr Command<16> ioctl_set_features{{Subsystem::common, 191}};
inline constexpr VariableCommand ioctl_get_link_reconfig{{Subsystem::common, 201}};
inline constexpr Command<4> ioctl_set_link_reconfig{{Subsystem::common, 202}};
inline constexpr Command<8> ioctl_mgmt_flow_control{{Subsystem::common, 205, Route::nic}};

// ---- iSCSI network ----

inline constexpr Command<24> ioctl_ping{{Subsystem::iscsi_network, 6, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_NIC_params{{Subsystem::iscsi_network, 7, Route::iscsi}};
inline constexpr VariableCommand ioctl_Fetch_ARP_Table{{Subsystem::iscsi_network, 8, Route::iscsi}};
inline constexpr Command<48> ioctl_Save_Arp_Table{{Subsystem::iscsi_network, 9, Route::iscsi}};
inline constexpr VariableCommand ioctl_Fetch_Route_Table{{Subsystem::iscsi_network, 10, Route::iscsi}};
inline constexpr Command<72> ioctl_Save_Route_Table{{Subsystem::iscsi_network, 11, Route::iscsi}};
inline constexpr Command<8> ioctl_set_vlan_params{{Subsystem::iscsi_network, 14, Route::iscsi}};
inline constexpr Command<16> ioctl_config_dhcp{{Subsystem::iscsi_network, 17, Route::iscsi}};
inline constexpr Command<8> ioctl_release_dhcp{{Subsystem::iscsi_network, 18, Route::iscsi}};
inline constexpr VariableCommand ioctl_fetch_ip_entry{{Subsystem::iscsi_network, 21, Route::iscsi}};
inline constexpr VariableCommand ioctl_modify_ip_entry{{Subsystem::iscsi_network, 21, Route::iscsi}};
inline constexpr Command<24> ioctl_get_default_gateway{{Subsystem::iscsi_network, 22, Route::iscsi}};
inline constexpr Command<28> ioctl_set_default_gateway{{Subsystem::iscsi_network, 23, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_all_if_id{{Subsystem::iscsi_network, 24, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_if_info_params{{Subsystem::iscsi_network, 25, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_if_info_params_v1{{Subsystem::iscsi_network, 25, Route::iscsi, kV1}};
inline constexpr Command<888> ioctl_get_discoveryparams{{Subsystem::iscsi_network, 28, Route::iscsi}};
inline constexpr Command<888> ioctl_set_discoveryparams{{Subsystem::iscsi_network, 29, Route::iscsi}};
inline constexpr Command<760> ioctl_get_node_params{{Subsystem::iscsi_network, 30, Route::iscsi}};
inline constexpr Command<16> ioctl_clear_event_log{{Subsystem::iscsi_network, 62}};
inline constexpr VariableCommand ioctl_get_eventlog_entries{{Subsystem::iscsi_network, 63}};
inline constexpr SizeQuery<72> ioctl_get_eventlogbuffersize{{Subsystem::iscsi_network, 63}};

// ---- iSCSI initiator ----

inline constexpr Command<260> ioctl_fetch_initiator_name_params{{Subsystem::iscsi, 6, Route::iscsi}};
inline constexpr Command<260> ioctl_save_initiator_name_params{{Subsystem::iscsi, 7, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_a_session{{Subsystem::iscsi, 14, Route::iscsi}};
inline constexpr SizeQuery<1164> ioctl_get_a_session_size{{Subsystem::iscsi, 14, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_session_conf{{Subsystem::iscsi, 16, Route::iscsi}};
inline constexpr SizeQuery<276> ioctl_get_sessionconfig_size{{Subsystem::iscsi, 16, Route::iscsi}};
inline constexpr Command<280> ioctl_set_session_conf{{Subsystem::iscsi, 17, Route::iscsi}};
inline constexpr Command<1420> ioctl_login_target{{Subsystem::iscsi, 23, Route::iscsi}};
inline constexpr Command<4> ioctl_logout_target{{Subsystem::iscsi, 24, Route::iscsi}};
inline constexpr Command<900> ioctl_get_persistentlogins{{Subsystem::iscsi, 25, Route::iscsi}};
inline constexpr Command<1420> ioctl_add_persistent_target{{Subsystem::iscsi, 27, Route::iscsi}};
inline constexpr Command<480> ioctl_del_persistent_target{{Subsystem::iscsi, 28, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_activesessionid{{Subsystem::iscsi, 29, Route::iscsi}};
inline constexpr SizeQuery<12> ioctl_get_activesessionidbuffersize{{Subsystem::iscsi, 29, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_all_tgt_id{{Subsystem::iscsi, 30, Route::iscsi}};
inline constexpr SizeQuery<12> ioctl_get_all_tgt_id_buffer_size{{Subsystem::iscsi, 30, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_a_target{{Subsystem::iscsi, 32, Route::iscsi}};
inline constexpr SizeQuery<816> ioctl_get_a_target_size{{Subsystem::iscsi, 32, Route::iscsi}};
inline constexpr SizeQuery<264> ioctl_get_sendtargetsresponsesize{{Subsystem::iscsi, 33, Route::iscsi}};
inline constexpr VariableCommand ioctl_sendtargets{{Subsystem::iscsi, 33, Route::iscsi}};
inline constexpr VariableCommand ioctl_sendtargets_info{{Subsystem::iscsi, 34, Route::iscsi}};
inline constexpr Command<264> ioctl_get_intr_inst_params{{Subsystem::iscsi, 46, Route::iscsi}};
inline constexpr Command<520> ioctl_get_login_params{{Subsystem::iscsi, 47, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_SsnAttr_params{{Subsystem::iscsi, 48, Route::iscsi}};
inline constexpr SizeQuery<1284> ioctl_get_SsnAttr_params_size{{Subsystem::iscsi, 48, Route::iscsi}};
inline constexpr Command<8> ioctl_get_boot_target_params{{Subsystem::iscsi, 52, Route::iscsi}};
inline constexpr Command<528> ioctl_set_boot_target_params{{Subsystem::iscsi, 53, Route::iscsi}};
inline constexpr VariableCommand ioctl_scsi_passthru{{Subsystem::iscsi, 59, Route::iscsi}};
inline constexpr VariableCommand ioctl_get_plogintgtid{{Subsystem::iscsi, 60, Route::iscsi}};
inline constexpr SizeQuery<40> ioctl_get_plogintgtidbuffersize{{Subsystem::iscsi, 60, Route::iscsi}};
inline constexpr Command<4> ioctl_get_pcie_info{{Subsystem::iscsi, 62, Route::iscsi}};

// ---- Low-level diagnostics ----

inline constexpr Command<8208> ioctl_ddr_dma_test{{Subsystem::lowlevel, 17}};
inline constexpr Command<28> ioctl_loop_back_test{{Subsystem::lowlevel, 18}};
inline constexpr Command<4> ioctl_set_loopbackmode{{Subsystem::lowlevel, 19}};
inline constexpr Command<4> ioctl_get_loopbackmode{{Subsystem::lowlevel, 20}};
inline constexpr Command<20> ioctl_get_coredump_props{{Subsystem::lowlevel, 21}};
inline constexpr Command<8> ioctl_get_coredump_comp_props{{Subsystem::lowlevel, 22}};
inline constexpr Command<16> ioctl_get_coredump_seg_props{{Subsystem::lowlevel, 23}};
inline constexpr VariableCommand ioctl_get_coredump_seg{{Subsystem::lowlevel, 24}};

// ---- LLDP ----

inline constexpr Command<1576> ioctl_get_lldp_params{{Subsystem::lldp, 1}};
inline constexpr Command<8> ioctl_set_lldp_params{{Subsystem::lldp, 2}};
inline constexpr Command<48> ioctl_get_lldp_stats{{Subsystem::lldp, 3}};

// ---- DCBX ----

inline constexpr Command<312> ioctl_get_dcbx_cfg_params{{Subsystem::dcbx, 1}};
inline constexpr Command<368> ioctl_get_dcbx_cfg_params_v1{{Subsystem::dcbx, 1, Route::any, kV1}};
inline constexpr Command<312> ioctl_set_dcbx_cfg_params{{Subsystem::dcbx, 2}};
inline constexpr Command<368> ioctl_set_dcbx_cfg_params_v1{{Subsystem::dcbx, 2, Route::any, kV1}};
inline constexpr Command<108> ioctl_get_dcbx_mib_params{{Subsystem::dcbx, 3}};
inline constexpr Command<60> ioctl_pellion_get_dcbx_mib_params{{Subsystem::dcbx, 3}};
inline constexpr Command<4> ioctl_get_dcbx_mode{{Subsystem::dcbx, 4}};
inline constexpr Command<4> ioctl_set_dcbx_mode{{Subsystem::dcbx, 5}};

// ---- 10GBASE-T PHY ----

inline constexpr Command<84> ioctl_get_baseT_stats{{Subsystem::phy, 8}};
inline constexpr Command<112> ioctl_get_baseT_stats_v1{{Subsystem::phy, 8, Route::any, kV1}};
inline constexpr Command<555> ioctl_run_selftest{{Subsystem::phy, 9}};
inline constexpr Command<8> ioctl_set_nvp_value{{Subsystem::phy, 10}};
inline constexpr Command<24> ioctl_run_tdr_test{{Subsystem::phy, 11}};
inline constexpr Command<4> ioctl_get_nvp_value{{Subsystem::phy, 12}};

// ---- FRU and VPD ----

inline constexpr Command<36> ioctl_ffv_params{{Subsystem::fru, 2}};
inline constexpr VariableCommand ioctl_read_fruvpd_data{{Subsystem::fru, 3}};

// ---- OEM ----

inline constexpr Command<48> ioctl_get_oem_exec_cfg{{Subsystem::oem, 4, Route::nic}};
inline constexpr Command<48> ioctl_set_oem_exec_cfg{{Subsystem::oem, 4, Route::nic}};

}  // namespace voka
