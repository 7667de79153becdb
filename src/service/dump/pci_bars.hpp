// An adapter's registers, reached from the host without the help of its firmware.
#pragma once

#include <memory>
#include <optional>

#include "frame/function.hpp"
#include "host/pci.hpp"
#include "service/dump/interpreter.hpp"

namespace voka {

/// The three register domains, as the log names them.
enum class Bar { csr, doorbell, config };

/// Why a resource could not be mapped; errno tells more.
enum class MapFault { none, cannot_open, cannot_map };

/// One PCI resource, mapped from sysfs. No access leaves it.
class MappedResource {
public:
    /// All of resource `number`. `releaser` is the routine that the log names when the resource cannot be unmapped.
    static std::optional<MappedResource> map(const PciAddress& function, int number, Bar bar, const char* releaser,
                                             MapFault& fault);

    /// `width` is 1, 2 or 4 bytes.
    std::optional<u32> read(u32 address, unsigned width) const;
    bool write(u32 address, unsigned width, u32 value);

    const void* base() const { return base_.get(); }

private:
    struct Unmap {
        std::size_t size;
        Bar bar;
        const char* releaser;
        void operator()(u8* base) const noexcept;
    };

    MappedResource(void* base, Unmap unmap) : base_(static_cast<u8*>(base), unmap) {}
    u8* locate(u32 address, unsigned width) const;

    std::unique_ptr<u8, Unmap> base_;
};

/// The three register domains of an adapter's function 0.
class voka_pci_bars final : public cdbc::RegisterBus {
public:
    /// Nothing unless all three can be reached.
    static std::optional<voka_pci_bars> map(const PciAddress& function, Chip chip);

    std::optional<u32> read(cdbc::Register source) override;
    bool write(cdbc::Register target, u32 value) override;
    void wait(std::chrono::seconds time) override;
    std::array<const void*, 3> bar_addresses() const override;

private:
    voka_pci_bars(MappedResource csr, MappedResource doorbell, MappedResource config, std::optional<PciDevice> window);
    MappedResource& resource_of(cdbc::Domain domain);
    std::optional<u32> aim_window(u32 address) const;

    MappedResource csr_bar_;
    MappedResource db_bar_;
    MappedResource pci_conf_;
    std::optional<PciDevice> window_;  ///< on the chips whose CSRs lie behind a window in configuration space
};

}  // namespace voka
