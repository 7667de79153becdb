// PCI functions and their configuration space, through libpci.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/address.hpp"
#include "base/bytes.hpp"

struct pci_dev;

namespace voka {

/// One of the adapter family's vendor identifiers.
bool is_family_vendor(u16 vendor_id);

struct PciFunction {
    PciAddress address;
    u16 vendor_id;
    u16 device_id;
};

/// Every function of the family's vendors, by ascending address. This scans the bus: ask once, then filter.
std::vector<PciFunction> family_pci_functions();

/// The configuration space of one function. Past the first 64 bytes it is open to root only.
class PciDevice {
public:
    /// Nothing when there is no such function. The bus is not scanned.
    static std::optional<PciDevice> open(const PciAddress& address);

    // As configuration space has them: a virtual function shows 0xFFFF in both.
    u16 vendor_id() const { return vendor_id_; }
    u16 device_id() const { return device_id_; }

    /// False unless all of `bytes` could be read.
    [[nodiscard]] bool read(unsigned offset, std::span<u8> bytes) const;
    std::optional<u32> read_long(unsigned offset) const;

    // False when the write fails. Nothing is ever written to a device of a foreign vendor.
    bool write_byte(unsigned offset, u8 value) const;
    bool write_long(unsigned offset, u32 value) const;

private:
    /// Frees the device, and then the access handle that only it uses.
    struct Release {
        void operator()(pci_dev* device) const noexcept;
    };

    PciDevice() = default;
    bool write(unsigned offset, std::span<u8> bytes) const;

    std::unique_ptr<pci_dev, Release> device_;
    u16 vendor_id_ = 0;
    u16 device_id_ = 0;
};

}  // namespace voka
