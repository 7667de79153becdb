#include "service/logs/event_texts.hpp"

#include <array>

#include "base/text.hpp"

namespace voka {
namespace {

/// By event code. A format converts five 32-bit parameters at most.
// clang-format off
constexpr const char* vx_event_desc[] = {
    "Management firmware load successful",  // 0 GEN_LOG_FIRMWARE_LOAD_SUCCESS
    "Management firmware out of pre allocated resources",  // 1 GEN_LOG_OUT_OF_PREALLOC_RESOURES
    "Management firmware out of dynamic memory",  // 2 GEN_LOG_OUT_OF_DYNAMIC_MEMORY
    "Invalid IRB:%x",  // 3 GEN_LOG_INVALID_IRB
    "Invalid CIB:%x",  // 4 GEN_LOG_INVALID_CIB
    "Ioctl with page code:%x timed out, IRB:%x",  // 5 IOCTL_LOG_IOCTL_TIMEOUT
    "Session with session_id:%x is in recovery",  // 6 IOCTL_LOG_SESSION_RECOVERY
    "Ioctl failed: page code:%x, subsystem:%x, IRB:%x, status:%x, addnl status:%x",  // 7 IOCTL_LOG_IOCTL_FAILED
    "CRC mismatch stored:%x, calc:%x",  // 8 CFG_LOG_CRC_MISMATCH
    "Configuration area in flash erased",  // 9 CFG_LOG_FLASH_ERASED
    "Multiple spare sector",  // 10 CFG_LOG_MULTIPLE_SPARE
    "Missing spare sector",  // 11 CFG_LOG_MISSING_SPARE
    "Invalid Sector #:%x",  // 12 CFG_LOG_INVALID_SECTOR
    "Invalid State #:%x",  // 13 CFG_LOG_INVALID_STATE
    "Invalid Entry",  // 14 CFG_LOG_INVALID_ENTRY
    "Session count mismatch Error stored:%x, calculated:%x",  // 15 CFG_LOG_SESSION_COUNT_MISMATCH
    "Config Data Initialized",  // 16 CFG_LOG_INITIALIZED
    "ISNS initialization error",  // 17 ISNS_LOG_INIT_ERR
    "ISNS resume failed",  // 18 ISNS_LOG_RESUME_FAILED
    "ISNS terminate failed",  // 19 ISNS_LOG_TERM_ERR
    "Server add failed ip address:%x",  // 20 ISNS_LOG_SERVER_ADD_ERR
    "Initialization Success",  // 21 ISNS_LOG_INIT_DONE
    "Target redirected to new portal ip Address:%x, port:%x",  // 22 ISCSI_LOG_TGT_REDIRECTED
    "Initiator Error in Login Response Status Class:%x, Status Detail:%x",  // 23 ISCSI_LOG_INI_ERR
    "Target Error in Login Response Status Class:%x, Status Detail:%x",  // 24 ISCSI_LOG_TGT_ERR
    "Check Condition received from target for SCSI CMD opcode:%x",  // 25 ISCSI_LOG_CHECK_CONDITION
    "CHAP Negotiation Failed for Target Ip Address:%x, port:%x",  // 26 ISCSI_LOG_CHAP_FAILED
    "ISCSI PDU Format Error for session id:%x",  // 27 ISCSI_LOG_PDU_FORMAT_ERR
    "Connection closed unexpectedly for session id:%x",  // 28 ISCSI_LOG_CONNECTION_CLOSED
    "iSCSI Protocol Error, Connection Reset",  // 29 ISCSI_LOG_PROTOCOL_ERR
    "No reference to this command:%x",  // 30 ISCSI_LOG_CMD_NOT_FOUND
    "Invalid URL in SLP request",  // 31 SLP_LOG_INVALID_REQ
    "SLP Registration failed, error code:%x",  // 32 SLP_LOG_REG_FAILED
    "SLP DeRegistration failed, error code:%x",  // 33 SLP_LOG_DREG_FAILED
    "SLP FindAttr command failed, error code:%x",  // 34 SLP_LOG_FIND_ATTR_FAILED
    "SLP FindSrvs command failed, error code:%x",  // 35 SLP_LOG_FIND_SRVS_FAILED
    "Nucleus failed to create Task",  // 36 RTOS_LOG_TASK_CREATE_ERR
    "Nucleus failed to create Queue",  // 37 RTOS_LOG_QUEUE_CREATE_ERR
    "Send message to queue failed",  // 38 RTOS_LOG_QUEUE_SEND_ERR
    "Receive message from queue failed",  // 39 RTOS_LOG_QUEUE_RECV_ERR
    "Ethernet link is down on Port :%d",  // 40 NETDRVR_LOG_LINKUP_STATE
    "Ethernet link is up on Port :%d",  // 41 NETDRVR_LOG_LINKDOWN_STATE
    "No more NET Buffer",  // 42 NETDRVR_LOG_OUT_OF_NET_BUFFER
    "DHCP Renew request was NAK'd; But, continue to use current IP",  // 43 NUNET_LOG_DHCP_RENEW_NAK
    "DHCP IP Lease expired; But, continue to use current IP",  // 44 NUNET_LOG_DHCP_LEASE_OUT
    "Port failover to %d success",  // 45 NUNET_LOG_FAILOVER_SUCCESS
    "Port failover to %d failed",  // 46 NUNET_LOG_FAILOVER_FAILED
    "Port failover info: 0x%x %d %d %d",  // 47 NUNET_LOG_FAILOVER_INFO
    "TarvexSec: XML Loaded: %d bytes",  // 48 IPSEC_LOG_XML_LOADED
    "TarvexSec: Policy rules loaded",  // 49 IPSEC_LOG_POLICY_LOADED
    "TarvexSec: Reconfiguration failed",  // 50 IPSEC_LOG_POLICY_FAIL
    "TarvexSec: XML: Could not query EK providers",  // 51 IPSEC_LOG_XML_EK_QUERY
    "TarvexSec: XML: Unknown IKE algorithm",  // 52 IPSEC_LOG_XML_IKE_ALGORITHM
    "TarvexSec: XML: Unsupported transform option",  // 53 IPSEC_LOG_XML_TRANSFORM_OPTION
    "TarvexSec: XML: Unknown transform flag",  // 54 IPSEC_LOG_XML_TRANSFORM_FLAG
    "TarvexSec: XML: Could not create tunnel object",  // 55 IPSEC_LOG_XML_TUNNEL_CREATE
    "TarvexSec: XML: Could not allocate tunnel object",  // 56 IPSEC_LOG_XML_TUNNEL_ALLOCATE
    "TarvexSec: XML: Unknown algorithm",  // 57 IPSEC_LOG_XML_UNKNOWN_ALGORITHM
    "TarvexSec: XML: Could not set algorithm properties",  // 58 IPSEC_LOG_XML_ALGORITHM_PROPERTIES
    "TarvexSec: XML: Could not create policy rule",  // 59 IPSEC_LOG_XML_POLICY_RULE
    "TarvexSec: XML: Invalid IKE group specified",  // 60 IPSEC_LOG_XML_IKE_GROUP
    "TarvexSec: Diffie-Hellman group %u (%u bits)",  // 61 IPSEC_LOG_P1_COMPLETE_3
    "TarvexSec: Lifetime: %u seconds",  // 62 IPSEC_LOG_P1_COMPLETE_4
    "TarvexSec: IKE SA Destroyed",  // 63 IPSEC_LOG_IKE_SA_DESTROYED
    "TarvexSec: IPSec SA destroyed:",  // 64 IPSEC_LOG_P2_DESTROY_1
    "TarvexSec: AH inbound [%08x] | outbound [%08x]",  // 65 IPSEC_LOG_P2_DESTROY_2
    "TarvexSec: ESP inbound [%08x] | outbound [%08x]",  // 66 IPSEC_LOG_P2_DESTROY_3
    "TarvexSec: Rule selection failure, mask[%04x]",  // 67 IPSEC_LOG_RULE_SELECTION_FAIL
    "TarvexSec: SA selection failure, mask[%04x]",  // 68 IPSEC_LOG_SA_SELECTION_FAIL
    "TarvexSec: CMI selection failure, mask[%04x]",  // 69 IPSEC_LOG_CMI_SELECTION_FAIL
    "TarvexSec: The maximum number of active Phase-1 SAs reached",  // 70 IPSEC_LOG_MAX_P1_SA
    "TarvexSec: The maximum number of active Phase-1 negotiations reached",  // 71 IPSEC_LOG_MAX_P1_NEGOTIATIONS
    "TarvexSec: Maximum QMode negotiations reached, rekey not done",  // 72 IPSEC_LOG_MAX_P2_NEGOTIATIONS
    "TarvexSec: Maximum QMode negotiations reached, incoming rejected",  // 73 IPSEC_LOG_MAX_P2_NEGOTIATIONS_2
    "TarvexSec: IPSec SA negotiations: %u done, %u successful, %u failed",  // 74 IPSEC_LOG_IPSEC_SA
    "TarvexSec: Rule commit fail",  // 75 IPSEC_LOG_XML_RULE_COMMIT_FAIL
    "TarvexSec: Removing unused rules failed",  // 76 IPSEC_LOG_UNUSED_RULES_FAIL
    "TarvexSec: Overlapping policy block",  // 77 IPSEC_LOG_XML_OVERLAPPING_POLICY
    "TarvexSec: Too large policy block: size=%u, available size=%u",  // 78 IPSEC_LOG_XML_POLICY_SIZE
    "TarvexSec: Could not create service object",  // 79 IPSEC_LOG_XML_SERVICE_CREATE_FAIL
    "TarvexSec: Could not allocate service object",  // 80 IPSEC_LOG_XML_SERVICE_ALLOCATE_FAIL
    "TarvexSec: Unknown CA flag",  // 81 IPSEC_LOG_XML_CA_FLAG
    "TarvexSec: Could not store certificate name",  // 82 IPSEC_LOG_XML_CERT_NAME
    "TarvexSec: Get certificate failed",  // 83 IPSEC_LOG_XML_GET_CERT_FAIL
    "TarvexSec: Get certificate o.k.",  // 84 IPSEC_LOG_XML_GET_CERT_OK
    "TarvexSec: Error adding certificate",  // 85 IPSEC_LOG_XML_CERT_ADD
    "TarvexSec: Error adding CRL",  // 86 IPSEC_LOG_XML_CRL_ADD
    "TarvexSec: Could not set certificate for tunnel",  // 87 IPSEC_LOG_XML_CERT_TUNNEL
    "TarvexSec: Could not add aggressive mode secret",  // 88 IPSEC_LOG_XML_AGGR_PSK
    "TarvexSec: Too many active aggressive mode negotiations",  // 89 IPSEC_LOG_XML_MAX_AGGR_MODE
    "TarvexSec: Could not store certificate request result",  // 90 IPSEC_LOG_P1_CERT_RESULT
    "TarvexSec: No more authentication keys available",  // 91 IPSEC_LOG_P1_AUTH_KEY
    "TarvexSec: Out of memory while allocating local Phase-1 responder ID",  // 92 IPSEC_LOG_P1_ID_MEM
    "TarvexSec: Aborting negotiation",  // 93 IPSEC_LOG_XML_P1_ABORT
    "TarvexSec: Could not start certificate request operation",  // 94 IPSEC_LOG_XML_P1_CERT_START
};
// clang-format on
static_assert(std::size(vx_event_desc) == 95);

}  // namespace

std::string describe_event(const EVENT_LOG& event) {
    const ByteView details = event.event;
    if (event.error_code >= std::size(vx_event_desc)) return text_of(details);

    const auto [p1, p2, p3, p4, p5] = details.read_padded<std::array<le32, 5>>();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return format(vx_event_desc[event.error_code], p1.value(), p2.value(), p3.value(), p4.value(), p5.value());
#pragma GCC diagnostic pop
}

}  // namespace voka
