// The commands of the catalogue that only the hosting process sends.
#include <cstring>

#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "base/log.hpp"
#include "firmware/catalogue.hpp"
#include "frame/function.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"
#include "voka/backend_api.h"

using namespace voka;

namespace {

/// A function as the hosting process names it.
struct Addressee {
    DriverType driver;
    int vx_port_number;
    unsigned domain;
    unsigned port;

    operator Mailbox() const { return mailbox_of(driver, vx_port_number, domain, port); }
};

/// The kind of function that speaks for the adapter with this number.
DriverType get_the_protocol(int chip) noexcept {
    return guarded(DriverType::none, [&] {
        Node* adapter = tree().root() != nullptr ? find_instance(*tree().root(), "Tarvex", chip) : nullptr;
        const auto function = adapter != nullptr ? Function::of_adapter(*adapter) : std::nullopt;
        return function ? function->driver : DriverType::none;
    });
}

Status issue(const Opcode& command, const Addressee& to, void* payload, std::size_t size) noexcept {
    if (payload == nullptr && size != 0) return kFailed;
    return guarded([&] { return VOKA_prepare_mailbox_cmd(to, command, {static_cast<u8*>(payload), size}); });
}

template <std::size_t Size>
Status issue(const Command<Size>& command, const Addressee& to, void* payload) noexcept {
    return issue(command, to, payload, Size);
}

template <std::size_t Size>
Status ask_size(const SizeQuery<Size>& query, const Addressee& to, void* payload, uint16_t* length) noexcept {
    return guarded([&] {
        std::array<u8, Size> image{};
        if (payload != nullptr) std::memcpy(image.data(), payload, Size);
        std::size_t needed = 0;
        if (const Status status = VOKA_get_mailbox_cmd_size(to, query, image, needed); status != kSuccess) {
            return status;
        }
        if (payload != nullptr) std::memcpy(payload, image.data(), Size);
        if (length != nullptr) *length = static_cast<uint16_t>(needed);
        return kSuccess;
    });
}

}  // namespace

VOKA_status_t ioctl_get_mac(int vx_port_number, void* payload, uint16_t RequestPacketSize, unsigned int domainId,
                            unsigned int phba_port, unsigned int driver_type) {
    return issue(voka::ioctl_get_mac, {driver_of_type(driver_type), vx_port_number, domainId, phba_port}, payload,
                 RequestPacketSize);
}

VOKA_status_t ioctl_set_mac(int vx_port_number, void* payload, unsigned int domainId, unsigned int phba_port) {
    return issue(voka::ioctl_set_mac, {DriverType::nic, vx_port_number, domainId, phba_port}, payload);
}

VOKA_status_t ioctl_read_trans_recv(int vx_port_number, void* payload, unsigned int domainId, unsigned int phba_port,
                                    unsigned int driver_type) {
    return issue(voka::ioctl_read_trans_recv, {driver_of_type(driver_type), vx_port_number, domainId, phba_port},
                 payload);
}

VOKA_status_t ioctl_set_common_profile_config(int vx_port_number, void* payload, uint16_t RequestPacketSize,
                                              unsigned int domainId, unsigned int phba_port, int chip) {
    return issue(voka::ioctl_set_common_profile_config, {get_the_protocol(chip), vx_port_number, domainId, phba_port},
                 payload, RequestPacketSize);
}

VOKA_status_t ioctl_get_eventlogbuffersize(int vx_port_number, void* payload, uint16_t* pPageLength,
                                           unsigned int domainId, unsigned int phba_port, int chip) {
    return ask_size(voka::ioctl_get_eventlogbuffersize, {get_the_protocol(chip), vx_port_number, domainId, phba_port},
                    payload, pPageLength);
}

VOKA_status_t ioctl_enable_disable_domains(int vx_port_number, void* payload, unsigned int domainId,
                                           unsigned int phba_port) {
    return issue(voka::ioctl_enable_disable_domains, {DriverType::iscsi, vx_port_number, domainId, phba_port}, payload);
}

VOKA_status_t ioctl_get_domain(int vx_port_number, void* payload, unsigned int domainId, unsigned int phba_port) {
    return issue(voka::ioctl_get_domain, {DriverType::iscsi, vx_port_number, domainId, phba_port}, payload);
}

VOKA_status_t ioctl_fetch_ip_entry(int vx_port_number, void* payload, uint16_t RequestPacketSize, unsigned int domainId,
                                   unsigned int phba_port) {
    return issue(voka::ioctl_fetch_ip_entry, {DriverType::iscsi, vx_port_number, domainId, phba_port}, payload,
                 RequestPacketSize);
}

VOKA_status_t ioctl_get_boot_target_params(int vx_port_number, void* payload, unsigned int domainId,
                                           unsigned int phba_port) {
    return issue(voka::ioctl_get_boot_target_params, {DriverType::iscsi, vx_port_number, domainId, phba_port}, payload);
}

VOKA_status_t ioctl_get_pcie_info(int vx_port_number, void* payload, unsigned int domainId, unsigned int phba_port) {
    return issue(voka::ioctl_get_pcie_info, {DriverType::iscsi, vx_port_number, domainId, phba_port}, payload);
}

VOKA_status_t ioctl_get_plogintgtid(int vx_port_number, void* payload, uint16_t RequestPacketSize,
                                    unsigned int domainId, unsigned int phba_port) {
    return issue(voka::ioctl_get_plogintgtid, {DriverType::iscsi, vx_port_number, domainId, phba_port}, payload,
                 RequestPacketSize);
}

VOKA_status_t ioctl_get_plogintgtidbuffersize(int vx_port_number, uint16_t* pPageLength, unsigned int domainId,
                                              unsigned int phba_port) {
    return ask_size(voka::ioctl_get_plogintgtidbuffersize, {DriverType::iscsi, vx_port_number, domainId, phba_port},
                    nullptr, pPageLength);
}

VOKA_status_t ioctl_get_persistentlogins(int vx_port_number, void* payload, unsigned int domainId,
                                         unsigned int phba_port) {
    return issue(voka::ioctl_get_persistentlogins, {DriverType::iscsi, vx_port_number, domainId, phba_port}, payload);
}

VOKA_status_t ioctl_get_a_session_size(int vx_port_number, void* payload, uint16_t* pPageLength, unsigned int domainId,
                                       unsigned int phba_port) {
    return ask_size(voka::ioctl_get_a_session_size, {DriverType::iscsi, vx_port_number, domainId, phba_port}, payload,
                    pPageLength);
}

VOKA_status_t ioctl_get_all_tgt_id_buffer_size(int vx_port_number, void* payload, uint16_t* pPageLength,
                                               unsigned int domainId, unsigned int phba_port) {
    return ask_size(voka::ioctl_get_all_tgt_id_buffer_size, {DriverType::iscsi, vx_port_number, domainId, phba_port},
                    payload, pPageLength);
}

VOKA_status_t ioctl_get_sendtargetsresponsesize(int vx_port_number, void* payload, uint16_t* pPageLength,
                                                unsigned int domainId, unsigned int phba_port) {
    return ask_size(voka::ioctl_get_sendtargetsresponsesize, {DriverType::iscsi, vx_port_number, domainId, phba_port},
                    payload, pPageLength);
}

VOKA_status_t ioctl_get_SsnAttr_params_size(int vx_port_number, void* payload, uint16_t* pPageLength,
                                            unsigned int domainId, unsigned int phba_port) {
    return ask_size(voka::ioctl_get_SsnAttr_params_size, {DriverType::iscsi, vx_port_number, domainId, phba_port},
                    payload, pPageLength);
}

VOKA_status_t VOKA_validate_csii_opcodes(uint8_t PageCode) {
    // The adapter's own list, 62 twice: the log shows every entry at its index.
    static constexpr u8 pci_ioctl_opcode_list[] = {32, 77, 102, 71, 62, 5,  121, 1,   58,  88,
                                                   21, 24, 22,  23, 68, 62, 63,  130, 128, 127};
    log_debug("%s:PageCode = 0x%x\n", __func__, PageCode);
    for (int index = 0; const u8 opcode : pci_ioctl_opcode_list) {
        log_debug("%s:pci_ioctl_opcode_list[%d] = 0x%x\n", __func__, index++, opcode);
        if (opcode == PageCode) return kSuccess;
    }
    return kFailed;
}

VOKA_status_t VOKA_get_pellion_pci_data(int, int, int, char*) {
    return kFailed;
}
