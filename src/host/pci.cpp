#include "host/pci.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <tuple>

extern "C" {
#include <pci/pci.h>
}

#include "base/log.hpp"
#include "pci_ids.hpp"

namespace voka {
namespace {

constexpr std::size_t kConfigSpaceSize = 4096;

using Access = std::unique_ptr<pci_access, void (*)(pci_access*)>;

// libpci's own error hook ends the process, and a hook must not return: ours jumps back into survives().
thread_local std::jmp_buf* recovery = nullptr;

[[gnu::noreturn, gnu::format(printf, 1, 2)]] void on_error(char* pattern, ...) {
    char message[256];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(message, sizeof message, pattern, arguments);
    va_end(arguments);
    log_error("libpci: %s\n", message);
    std::longjmp(*recovery, 1);  // NOLINT(cert-err52-cpp): an exception cannot be thrown through C
}

/// Warnings would go to the host's standard error, and the call that gave one fails anyway.
void on_warning(char*, ...) {}

/// False when libpci gave up inside `calls`, which may own nothing that has a destructor.
template <class Calls>
bool survives(const Calls& calls) {
    std::jmp_buf here;
    recovery = &here;
    const auto finish = [](bool survived) {
        recovery = nullptr;
        return survived;
    };
    if (setjmp(here) != 0) return finish(false);  // NOLINT(cert-err52-cpp)
    calls();
    return finish(true);
}

Access open_access() {
    Access access(pci_alloc(), pci_cleanup);
    access->method = PCI_ACCESS_SYS_BUS_PCI;  // never the I/O ports, behind the kernel's back
    access->error = on_error;
    access->warning = on_warning;
    if (!survives([&] { pci_init(access.get()); })) access.reset();
    return access;
}

bool within_config_space(unsigned offset, std::size_t length) {
    return offset <= kConfigSpaceSize && length <= kConfigSpaceSize - offset;
}

}  // namespace

bool is_family_vendor(u16 vendor_id) {
    return std::ranges::count(pci_ids::kVendors, vendor_id) != 0;
}

std::vector<PciFunction> family_pci_functions() {
    std::vector<PciFunction> functions;
    const Access access = open_access();
    if (!access || !survives([&] { pci_scan_bus(access.get()); })) return functions;

    for (pci_dev* device = access->devices; device != nullptr; device = device->next) {
        if (!survives([&] { pci_fill_info(device, PCI_FILL_IDENT); }) || !is_family_vendor(device->vendor_id)) continue;
        const PciAddress address{static_cast<unsigned>(device->domain), device->bus, device->dev, device->func};
        functions.push_back({address, device->vendor_id, device->device_id});
    }
    std::ranges::sort(functions, {}, [](const PciFunction& function) {
        const PciAddress& address = function.address;
        return std::tuple(address.domain, address.bus, address.device, address.function);
    });
    return functions;
}

void PciDevice::Release::operator()(pci_dev* device) const noexcept {
    const Access access(device->access, pci_cleanup);
    pci_free_dev(device);
}

std::optional<PciDevice> PciDevice::open(const PciAddress& address) {
    Access access = open_access();
    pci_dev* device = nullptr;
    const auto select = [&] {
        device = pci_get_dev(access.get(), static_cast<int>(address.domain), static_cast<int>(address.bus),
                             static_cast<int>(address.device), static_cast<int>(address.function));
    };
    if (!access || !survives(select)) return std::nullopt;

    PciDevice opened;
    opened.device_.reset(device);
    std::ignore = access.release();

    const auto identity = opened.read_long(PCI_VENDOR_ID);
    if (!identity) return std::nullopt;
    opened.vendor_id_ = static_cast<u16>(bits(*identity, 0, 16));
    opened.device_id_ = static_cast<u16>(bits(*identity, 16, 16));
    return opened;
}

// The block calls, unlike pci_read_long(), tell a failed read from a register of all ones. The kernel turns an
// aligned block of one or four bytes into a single access of that width.

bool PciDevice::read(unsigned offset, std::span<u8> bytes) const {
    int done = 0;
    const auto transfer = [&] {
        done = pci_read_block(device_.get(), static_cast<int>(offset), bytes.data(), static_cast<int>(bytes.size()));
    };
    return within_config_space(offset, bytes.size()) && survives(transfer) && done != 0;
}

bool PciDevice::write(unsigned offset, std::span<u8> bytes) const {
    int done = 0;
    const auto transfer = [&] {
        done = pci_write_block(device_.get(), static_cast<int>(offset), bytes.data(), static_cast<int>(bytes.size()));
    };
    return is_family_vendor(vendor_id_) && within_config_space(offset, bytes.size()) && survives(transfer) && done != 0;
}

std::optional<u32> PciDevice::read_long(unsigned offset) const {
    le32 value = 0;
    if (!read(offset, writable_bytes_of(value))) return std::nullopt;
    return value;
}

bool PciDevice::write_byte(unsigned offset, u8 value) const {
    return write(offset, writable_bytes_of(value));
}

bool PciDevice::write_long(unsigned offset, u32 value) const {
    le32 image = value;
    return write(offset, writable_bytes_of(image));
}

}  // namespace voka
