#include "api/adapter_lock.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "base/text.hpp"
#include "frame/function.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"
#include "tree/values.hpp"

namespace voka {
namespace {

Lasting<std::vector<std::string>> lock_table;
auto& known_identities = lock_table.value;

std::optional<std::string> VOKA_get_pci_bus_number(Node& adapter) {
    const auto first = Function::of_adapter(adapter);
    if (!first) {
        log_error("%s: Failed to get NIC/iSCSI nodes.\n", __func__);
        return std::nullopt;
    }
    auto bus = read_property(*first->group, "PCI/BusNumber");
    if (bus) log_debug("%s: BusNumber = %s\n", __func__, bus->c_str());
    return bus;
}

/// From cached values only: no command may be sent before the semaphore is held.
std::optional<std::string> identity_of(Node& adapter, const char* caller) {
    auto serial = read_property(adapter, "SerialNumber");
    if (serial && !serial->empty() && !iequals(*serial, kNotAvailable)) return serial;

    auto bus = VOKA_get_pci_bus_number(adapter);
    if (!bus) {
        log_error("%s: Failed to get serial number of adapters", caller);
        return std::nullopt;
    }
    log_debug("%s: bus_number = %s\n", caller, bus->c_str());
    return bus;
}

std::optional<std::string> VOKA_get_asic_serial_number(Node* node) {
    Node* adapter = node != nullptr ? enclosing(*node, "Tarvex") : nullptr;
    return adapter != nullptr ? identity_of(*adapter, __func__) : std::nullopt;
}

bool may_lock(const std::string& identity) {
    return known_identities.empty() ||
           std::ranges::any_of(known_identities, [&](const std::string& known) { return iequals(known, identity); });
}

}  // namespace

std::vector<std::string> VOKA_enumerate_serial_numbers() {
    if (tree().root() == nullptr) return {};

    std::vector<std::string> identities;
    for (Node& adapter : instances(*tree().root(), "Tarvex")) {
        const auto identity = identity_of(adapter, __func__);
        if (!identity) return {};
        log_debug("%s: serial_num = %s\n", __func__, identity->c_str());
        identities.push_back(*identity);
    }
    pdebug(LogMask::backend, identities.empty() ? LogLevel::error : LogLevel::debug, "%s: adapter_count = %d\n",
           __func__, static_cast<int>(identities.size()));
    return identities;
}

void voka_lock_init(std::vector<std::string> identities) {
    known_identities = std::move(identities);
}

Status refuse_busy(const char* call) {
    pdebug(LogMask::core, LogLevel::error, "%s:Failed to acquire lock.\n", call);
    return record(VOKA_STATUS_ADAPTER_BUSY);
}

AdapterLock::AdapterLock(Node* node, const char* call) {
    const auto identity = VOKA_get_asic_serial_number(node);
    if (!identity || identity->empty()) {
        pdebug(LogMask::core, LogLevel::debug, "%s:Invalid serial number: Failed to acquire lock.\n", call);
        granted_ = true;
    } else if (may_lock(*identity)) {
        // A semaphore's name cannot hold a slash.
        granted_ = static_cast<bool>(semaphore_.emplace("VOKA_ASIC_" + replace_all(*identity, '/', '_')));
    }
}

}  // namespace voka
