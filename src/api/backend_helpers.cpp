// Nodes and text, for the hosting process.
#include <algorithm>

#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "firmware/catalogue.hpp"
#include "firmware/controller.hpp"
#include "frame/function.hpp"
#include "tree/tree.hpp"
#include "tree/values.hpp"
#include "voka/backend_api.h"

using namespace voka;

namespace {

/// A row that fills its buffer loses its last character.
Params params_in(const char (*rows)[VOKA_VALUE_SIZE]) {
    Params params;
    for (std::size_t i = 0; i < params.size(); ++i) params[i].assign(rows[i], strnlen(rows[i], kMaxValueLength));
    return params;
}

}  // namespace

VOKA_status_t backend_make_persistent(node* n, node* context, node* action, char params[][VOKA_VALUE_SIZE]) {
    return guarded([&] {
        if (n == nullptr || node_of(n)->kind() != Kind::group) return kFailed;
        const Params given = params != nullptr ? params_in(params) : Params{};
        tree().record_creation(*node_of(n), node_of(context), node_of(action), params != nullptr ? &given : nullptr);
        return kSuccess;
    });
}

node* get_matchnode_by_propvalue(node* parent_node, const char* group_name, const char* prop_name,
                                 const char* match_value) {
    if (parent_node == nullptr || group_name == nullptr || prop_name == nullptr || match_value == nullptr) {
        return nullptr;
    }
    return guarded(static_cast<Node*>(nullptr), [&]() -> Node* {
        // The property may be named by a path, and is compared with a value: both are read as values are.
        const auto type = name_in(group_name);
        const auto property = text_in(prop_name);
        const auto value = text_in(match_value);
        if (!type || !property || !value) return nullptr;
        return voka::get_matchnode_by_propvalue(*node_of(parent_node), *type, *property, *value);
    });
}

int get_lhba_count(node* iscsi_phba, char* bus, char* device, char* function, char* phba_port) {
    constexpr int kOwnDomainOnly = 1;
    return guarded(kOwnDomainOnly, [&]() -> int {
        const auto iscsi = iscsi_phba != nullptr ? Function::serving(*node_of(iscsi_phba)) : std::nullopt;
        if (!iscsi || !iscsi->is_iscsi() || iscsi->chip() == Chip::zephrin) return kOwnDomainOnly;

        MGMT_CONTROLLER_ATTRIBUTES attributes{};
        const Mailbox mailbox = mailbox_of(DriverType::iscsi, iscsi->vx_port_number);
        if (fetch_adapter_attribs(mailbox, attributes) != kSuccess) return kOwnDomainOnly;

        const auto show = [](u8 number, char* buffer) {
            if (buffer != nullptr) copy_out(decimal(number), buffer);
        };
        show(attributes.pci_bus_number, bus);
        show(attributes.pci_device_number, device);
        show(attributes.pci_function_number, function);
        show(attributes.hba_attribs.phy_port, phba_port);
        return attributes.hba_attribs.max_domains_supported;
    });
}

int get_field(const char* src, char delim, char* dest, int dest_len) {
    if (dest == nullptr || dest_len < 1) return 1;
    std::fill_n(dest, dest_len, '\0');
    if (src == nullptr || *src == delim) return 1;

    const std::string_view text = src;
    const std::string_view field = text.substr(0, text.find(delim));
    copy_out(field, dest, dest_len);
    if (std::ssize(field) >= dest_len) log_error("dest len is smaller %d %d", dest_len - 1, dest_len);
    return 0;
}

int word_count(const char* str, const char* sep) {
    if (str == nullptr || sep == nullptr || *sep == '\0') return 0;
    int count = 0;
    for (const char* found = std::strstr(str, sep); found != nullptr; found = std::strstr(found, sep)) {
        found += std::strlen(sep);
        ++count;
    }
    return count;
}

void copy_U32IP(uint32_t* dest_ip, const uint8_t* src_ip) {
    if (dest_ip != nullptr && src_ip != nullptr) std::copy_n(src_ip, sizeof(Ipv6), dest_ip);
}
