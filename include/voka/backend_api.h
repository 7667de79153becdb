/*
 * libvoka: operations for the process that hosts the library.
 *
 * Call them between VOKA_init() and the last VOKA_exit(), while no other call runs in the process. They take no
 * adapter lock. `vx_port_number` is a function's number, from 1, among the host's NIC or iSCSI functions, and
 * `driver_type` says which: 1 iSCSI, 2 NIC. Payloads are the firmware's little-endian byte images.
 */
#ifndef VOKA_BACKEND_API_H
#define VOKA_BACKEND_API_H

#include <stdint.h>

#include "voka/voka_api.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma GCC visibility push(default)

/** The messages of codes 16 to 341, at the index code - VOKA_FIRST_BACKEND_STATUS. */
extern const char* const voka_backend_error_strings[VOKA_STATUS_MAX_ERROR_CODE_VALUE - VOKA_FIRST_BACKEND_STATUS + 1];

/* ---- Clients coming and going ---- */

/**
 * Call when a client starts, with the number of clients; above 1 nothing happens. Compares the host's functions with
 * the tree and rebuilds the tree if they differ, so fetch every tag again afterwards. Returns 1 when the host has no
 * function (last status 18), when a rebuild fails, or when the host differs three times in a row.
 */
VOKA_status_t backend_client_init(int client_count);

/**
 * Call when a client has left, with the number that remain; only 0 does anything. Switches the beacons off, leaves the
 * loopback modes and closes the drivers, until the next backend_client_init(). The tree stays.
 */
void backend_client_exit(int client_count);

/** Rebuilds the tree if the number of NIC functions has changed. Returns 1 when it did, else 0. */
VOKA_status_t refresh_voka_hierarchy(void);

/**
 * Writes a NIC function's PCI bus and function numbers ("0x4"), into VOKA_VALUE_SIZE bytes each, and its PCI domain.
 * Returns 0, and writes nothing, when no NIC function has that number; 1 when an output is null.
 */
VOKA_status_t VOKA_backend_client_nic_bdf(int vx_port_number, char* bus_number, char* fun_number,
                                          unsigned int* domain_number);

/* ---- Nodes and text ---- */

/**
 * Records that `action`, run on `context` with these six `params`, created the group `n`, so that a saved
 * configuration creates it again. Null `params` keep the earlier ones. Returns 1 when `n` is not a group.
 */
VOKA_status_t backend_make_persistent(struct node* n, struct node* context, struct node* action,
                                      char params[][VOKA_VALUE_SIZE]);

/**
 * The first instance of a group type whose property reads as `match_value`, in any case. Null once a read fails, and
 * for a type name that does not end within VOKA_NAME_SIZE bytes or a property or value that does not end within
 * VOKA_VALUE_SIZE.
 */
struct node* get_matchnode_by_propvalue(struct node* parent_node, const char* group_name, const char* prop_name,
                                        const char* match_value);

/**
 * The number of firmware domains of an iSCSI function. Its PCI numbers and physical port go, in decimal, into four
 * buffers of VOKA_VALUE_SIZE bytes. On a Zephrin, and after a failure, the result is 1 and the buffers are untouched.
 */
int get_lhba_count(struct node* iscsi_phba, char* bus, char* device, char* function, char* phba_port);

/** Copies what fits of the text before the first `delim`, and zeroes the rest. 1 when `src` begins with `delim`. */
int get_field(const char* src, char delim, char* dest, int dest_len);

/** How often `sep` occurs in `str`, without overlapping. */
int word_count(const char* str, const char* sep);

/** Widens each of the 16 bytes of an address into a word. */
void copy_U32IP(uint32_t* dest_ip, const uint8_t* src_ip);

/* ---- Firmware commands that the tree does not use ---- */

/*
 * The answer replaces the request in `payload`, which has the length given below or else `RequestPacketSize` bytes,
 * 65519 at most. `domainId` and `phba_port` are the firmware domain and the physical port (0 to 3) that the command
 * is about.
 * `chip` is an adapter's number: the command goes to an iSCSI function if that adapter has any, else to a NIC function.
 * The result is 0, 1 when the firmware gave no answer, or the status that its refusal stands for.
 *
 * A command with `pPageLength` only asks how long the whole answer is; a null `payload` is then a request of zeros.
 */

/** Reads a MAC address, with a payload of any length. */
VOKA_status_t ioctl_get_mac(int vx_port_number, void* payload, uint16_t RequestPacketSize, unsigned int domainId,
                            unsigned int phba_port, unsigned int driver_type);

/** Sets a NIC function's MAC. 12 bytes: u8 type, u8 invalidate, u16 if_id, u16 SizeOfStructure, u8 MACAddress[6]. */
VOKA_status_t ioctl_set_mac(int vx_port_number, void* payload, unsigned int domainId, unsigned int phba_port);

/** Reads a page of a transceiver's data. 264 bytes. */
VOKA_status_t ioctl_read_trans_recv(int vx_port_number, void* payload, unsigned int domainId, unsigned int phba_port,
                                    unsigned int driver_type);

/**
 * Writes the common profile configuration: u8 profile_id, 3 reserved bytes, u32 resource_descriptor_count, then up to
 * 256 descriptors of 72 bytes.
 */
VOKA_status_t ioctl_set_common_profile_config(int vx_port_number, void* payload, uint16_t RequestPacketSize,
                                              unsigned int domainId, unsigned int phba_port, int chip);

/** The length of the event log. 72 bytes. */
VOKA_status_t ioctl_get_eventlogbuffersize(int vx_port_number, void* payload, uint16_t* pPageLength,
                                           unsigned int domainId, unsigned int phba_port, int chip);

/* The rest go to iSCSI functions. */

/** Enables or disables a firmware domain. 4 bytes: u8 domain_function, u8 enable_disable, 2 reserved bytes. */
VOKA_status_t ioctl_enable_disable_domains(int vx_port_number, void* payload, unsigned int domainId,
                                           unsigned int phba_port);

/**
 * Reads which domains are enabled. 4 bytes: the request of ioctl_enable_disable_domains(); the answer is u32
 * domain_bitmap.
 */
VOKA_status_t ioctl_get_domain(int vx_port_number, void* payload, unsigned int domainId, unsigned int phba_port);

/** Reads an IP address record. */
VOKA_status_t ioctl_fetch_ip_entry(int vx_port_number, void* payload, uint16_t RequestPacketSize, unsigned int domainId,
                                   unsigned int phba_port);

/** Reads the boot target. 8 bytes of answer: u32 boot_session_count, u32 boot_session_handle. */
VOKA_status_t ioctl_get_boot_target_params(int vx_port_number, void* payload, unsigned int domainId,
                                           unsigned int phba_port);

/** Reads the PCIe link. 4 bytes of answer: current and maximum width, then current and maximum speed. */
VOKA_status_t ioctl_get_pcie_info(int vx_port_number, void* payload, unsigned int domainId, unsigned int phba_port);

/**
 * Lists the persistent logins. The answer is u32 portal_count, 4 reserved bytes, then entries of 32 bytes: u32
 * target_id and a portal (u16 SizeOfStructure, a reserved byte, u8 IPType, u8 IPAddress[16], 4 reserved bytes, u16
 * port_number, u16 flags).
 */
VOKA_status_t ioctl_get_plogintgtid(int vx_port_number, void* payload, uint16_t RequestPacketSize,
                                    unsigned int domainId, unsigned int phba_port);

/** The length of the list of persistent logins. */
VOKA_status_t ioctl_get_plogintgtidbuffersize(int vx_port_number, uint16_t* pPageLength, unsigned int domainId,
                                              unsigned int phba_port);

/**
 * Reads one persistent login. 900 bytes: the request is an entry of ioctl_get_plogintgtid(). The answer is char
 * target_name[224], u32 target_id, u32 flags, u32 iscsi_security_flags, the portal at 236, the login options at 264
 * (CHAP secrets among them), and at 864 u32 session_handle, u32 session_status, u32 session_flags, u8 dev_addr_mode, u8
 * flags, u16 os_bus, u16 os_target, u16 lun_count and the LUN mappings.
 */
VOKA_status_t ioctl_get_persistentlogins(int vx_port_number, void* payload, unsigned int domainId,
                                         unsigned int phba_port);

/** The length of a session's record. 1164 bytes. */
VOKA_status_t ioctl_get_a_session_size(int vx_port_number, void* payload, uint16_t* pPageLength, unsigned int domainId,
                                       unsigned int phba_port);

/** The length of the list of discovered targets. 12 bytes. */
VOKA_status_t ioctl_get_all_tgt_id_buffer_size(int vx_port_number, void* payload, uint16_t* pPageLength,
                                               unsigned int domainId, unsigned int phba_port);

/** The length of a SendTargets answer. 264 bytes. */
VOKA_status_t ioctl_get_sendtargetsresponsesize(int vx_port_number, void* payload, uint16_t* pPageLength,
                                                unsigned int domainId, unsigned int phba_port);

/** The length of the list of session attributes. 1284 bytes. */
VOKA_status_t ioctl_get_SsnAttr_params_size(int vx_port_number, void* payload, uint16_t* pPageLength,
                                            unsigned int domainId, unsigned int phba_port);

/** 0 for an opcode on the short list of the configuration-space mailbox, else 1. The library sends any opcode there. */
VOKA_status_t VOKA_validate_csii_opcodes(uint8_t PageCode);

/** Does nothing, and returns 1. */
VOKA_status_t VOKA_get_pellion_pci_data(int vx_port_number, int register_offset, int cnt, char* final_pci_data);

/* ---- Link configuration ---- */

/**
 * Resets the switch type of the adapter `vx` (a Tarvex group) if the mode of one of its functions calls for that. The
 * function is an iSCSI function if the adapter has any, else a NIC function. Always returns 0; failures are logged.
 */
VOKA_status_t VOKA_update_switch_type(struct node* vx, int vx_port_number, unsigned int domainid,
                                      unsigned int phba_port);

/* ---- VPD and MAC addresses ---- */

/**
 * Reads the vital product data of the PCI function `pf_num` into the properties of the VPD group `vpd`, which a failure
 * leaves as they were. Returns 0, 1, or the status that the firmware's refusal stands for.
 */
VOKA_status_t get_vpd_data(int vx_port_number, unsigned int domainid, unsigned int phba_port, struct node* vpd,
                           unsigned int driver_type, unsigned int pf_num);

/**
 * Caches the MAC address that the function `phba` will have after a reboot, as PermanentMACAddress of the group
 * `parent`. Returns 0 also when the adapter records none. `value` is not used.
 */
VOKA_status_t VOKA_get_last_configured_mac(struct node* phba, struct node* parent, char* value,
                                           unsigned int driver_type);

/**
 * Gives a NIC function its factory MAC address back, from the next reboot on (last status 304). `action` is any node of
 * the function's group, and `params` is not used. Fails for a PCI function above 7.
 */
VOKA_status_t do_NICPhysicalHBA_ResetMACAddress(struct node* context, struct node* action,
                                                char params[][VOKA_VALUE_SIZE]);

/** The same for an iSCSI function. `action` is any node of its NICConfiguration group. */
VOKA_status_t do_iSCSIPhysicalHBA_Network_NICConfiguration_ResetMACAddress(struct node* context, struct node* action,
                                                                           char params[][VOKA_VALUE_SIZE]);

/* ---- NIC functions ---- */

/** Writes the interface names that the last detection found into IfName of every NIC function. Returns 0. */
VOKA_status_t update_nic_ifname(void);

/**
 * Caches the speed of a NIC function's interface, in steps of 10 Mbit/s, as MaxBitsPerSecond of its group `phba`: 0
 * when the speed is unknown, and on an adapter with exactly two NIC functions.
 */
VOKA_status_t get_nicphba_params(int vx_port_number, struct node* phba);

/* ---- iSCSI ---- */

#define VOKA_LOGIN_REQUEST_SIZE 1420

/**
 * Logs in through the firmware. While the target refuses the credentials (25) or the digests (243), tries the next
 * combination that `login_parameters` allows: a login-option group of a Target that also has the properties
 * HeaderParam, DataParam and Authentication/CHAPParam, each "Preferred", "Discouraged", "Prohibited" or "Required".
 *
 * `request` is the prepared login command, and receives the last answer. `params` are those of the Login action.
 * `target_kind` 0 opens a discovery session; 1 a normal one, whose persistent login follows each attempt. The result
 * is 1 when `initiator_name` or a parameter that the login reads does not end within VOKA_VALUE_SIZE bytes.
 */
VOKA_status_t VOKA_esx_login(struct node* action, struct node* login_parameters, void* request,
                             char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE], const char* initiator_name,
                             int session_found, int target_kind);

/** Takes a session of the firmware's out of the tree, without logging it out, and rebuilds the target's LUNs. */
VOKA_status_t VOKA_cleanup_sessions(struct node* target, struct node* session, unsigned int domainid,
                                    unsigned int phba_port);

/**
 * Writes "True" or "False": whether the first active session to a target, on the iSCSI function at or above `parent`,
 * is persistent. `target_name` is read no further than VOKA_VALUE_SIZE bytes. Without such a session the result is 0
 * and nothing is written.
 */
VOKA_status_t VOKA_get_tgt_persistent_val(struct node* parent, const char* target_name, char* tgt_persistent);

/** Gives a LogicalHBA those of its saved targets and portals that it lacks, with their saved login options. */
VOKA_status_t add_target_from_file(struct node* logical_hba);

/**
 * Fills the firmware's 600-byte login options record from a group with login options and an Authentication subgroup.
 * `type` 0 or 2 takes all values, 3 those of CHAP only, 1 none. CHAP and each digest are taken only when their flag is
 * 1; a digest is otherwise switched off. With CHAP, the record holds the secrets in clear.
 */
VOKA_status_t conditional_get_login_options(struct node* group, void* record, int type, int header_flag, int data_flag,
                                            int chap_flag);

/** A get (`type` 0) copies the value of a LUNName property into VOKA_VALUE_SIZE bytes. A set (1) does nothing. */
VOKA_status_t handle_LUNName(struct node* property, char* value, int type);

/* ---- Core dumps ---- */

/**
 * Inflates the data of a compressed segment: a zlib stream, after which four bytes give the size that `destination`
 * needs. Returns the number of bytes, or -1 when the stream is damaged or they do not fit. Needs no VOKA_init().
 */
int UncompressData(const unsigned char* source, int source_length, unsigned char* destination, int destination_size);

/* ---- Flashing through mailbox commands ---- */

/*
 * A file is checked whole before anything is written. The result is 1 when it cannot be read (last status 39) or is too
 * large (31). After a later failure, the components that were written stay written.
 */

/**
 * Writes the components of a TFI file into the flash of `adapter`, a Tarvex group whose `chip_type` is 3 (VX3) or 5
 * (Zephrin); for any other, nothing is written. The ASIC revision is the caller's to check. Returns 0; 1, with the last
 * status 40 for a damaged file or one that holds nothing to write, and 162 for that of another chip; 318 when the
 * download has to be repeated after a reboot; 336 or 337 for an invalid or a missing signature.
 */
VOKA_status_t VOKA_fw_download(struct node* adapter, int vx_port_number, const char* file_name, unsigned int domainId,
                               unsigned int phba_port, unsigned int driver_type, int chip_type);

/**
 * Writes an object file as the firmware of a Pellion, as it stands: the magic and the file type of its header are not
 * checked, so the adapter judges them. Returns 0; 55 when it takes a reboot to run; or 1, with the last status 40 for a
 * file that is empty, shorter than its 184-byte header or not of the size that the header gives (nothing is written
 * then), 39 when the file cannot be opened or read or is not a regular file, 31 when there is no memory for it, and 166
 * when the adapter refuses a write or takes no byte of one (what it took before stays written).
 */
VOKA_status_t VOKA_pellion_fw_download(struct node* adapter, int vx_port_number, const char* file_name,
                                       unsigned int domainId, unsigned int phba_port, unsigned int driver_type);

/**
 * 1 when the boot loader of a VX2 differs from that in a TFI file, or cannot be compared. 0 when it is the same, and
 * when the file cannot be read or ends too early (last status 40).
 */
int if_required_redboot_flash(int vx_port_number, const char* file_name, unsigned int domainId, unsigned int phba_port,
                              unsigned int driver_type);

/** Where the regions of a VX2's flash start. */
enum VX2_FLASHROM_OFFSET {
    ENUM_VX2_FLASH_LPCISM_REGISTERS = 0x000000,
    ENUM_VX2_FLASH_REDBOOT_START = 0x008000,
    ENUM_VX2_FLASH_FAT_START = 0x040000,
    ENUM_VX2_FLASH_FCoE_BIOS_START = 0x080000,
    ENUM_VX2_FLASH_TFI_COPYRIGHT_DIR_START = 0x0C0000,
    ENUM_VX2_FLASH_DEBUG_PRINT_START = 0x0E0000,
    ENUM_VX2_FLASH_iSCSI_PRIMARY_IMAGE_START = 0x100000,
    ENUM_VX2_FLASH_iSCSI_BACKUP_IMAGE_START = 0x240000,
    ENUM_VX2_FLASH_FCoE_PRIMARY_IMAGE_START = 0x380000,
    ENUM_VX2_FLASH_FCoE_BACKUP_IMAGE_START = 0x4C0000,
    ENUM_VX2_FLASH_CFG_INI_START = 0x600000,
    ENUM_VX2_FLASH_iSCSI_BIOS_START = 0x700000,
    ENUM_VX2_FLASH_iSCSI_BIOS_CTRL_S_START = 0x720000,
    ENUM_VX2_FLASH_EVENTLOG_START = 0x740000,
    ENUM_VX2_FLASH_PXE_BIOS_START = 0x780000,
    ENUM_VX2_FLASH_PXE_BIOS_START_CNTRL_P_START = 0x7B0000,
    ENUM_VX2_FLASH_REDBOOT_CONFIG = 0x7C0000,
    ENUM_VX2_FLASH_REDBOOT_DIRECTORY = 0x7E0000
};

/** The sizes of those regions. */
enum VX2_FLASHROM_FIRMWARE_DEFINES {
    ENUM_VX2_FLASH_EXTFAT_SIZE = 0x020000,
    ENUM_VX2_FLASH_IMAGE_ENTRY = 0x040000,
    ENUM_VX2_FLASH_CFG_INI_CONFIG_SIZE = 0x100000,
    ENUM_VX2_FLASH_IMAGE_MAX_SIZE = 0x140000
};

/**
 * Checks the TFI file of a VX2, which is also looked for in /opt/Quenmar/Tessara, and reads one region of it into a new
 * `buffer` for voka_dfree(). Returns 1, with the last status 40, when the file is damaged or ends within the region.
 */
VOKA_status_t ProcessFlashFirmwareCmd(const char* file_name, uint32_t region_start, uint32_t region_size,
                                      uint8_t** buffer);

/** Gives back a block that the library handed out. */
void voka_dfree(void* block);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
