#include "service/dump/pci_bars.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <boost/endian/conversion.hpp>
#include <cerrno>
#include <thread>

#include "base/log.hpp"
#include "base/text.hpp"

namespace voka {
namespace {

constexpr int kCsrResource = 2;
constexpr int kDoorbellResource = 4;

// The window register, whose other bits belong to the driver.
constexpr unsigned kWindowRegister = 0xFC;
constexpr u32 kWinMode = 1U << 31;
constexpr u32 kWindowEnabled = 1U << 30;
constexpr unsigned kWinAddressBit = 12;
constexpr unsigned kWinAddressWidth = 18;
constexpr unsigned kWinSelectWidth = 2;
constexpr u32 kSelectCsr = 2;

// A register takes one access of its own width.
template <class Number>
u32 load(const u8* place) {
    const Number value = *reinterpret_cast<const volatile Number*>(place);
    return boost::endian::little_to_native(value);
}

template <class Number>
void store_register(u8* place, u32 value) {
    *reinterpret_cast<volatile Number*>(place) = boost::endian::native_to_little(static_cast<Number>(value));
}

/// Whether an access of `width` bytes at `address` reaches exactly that register: it lies within `extent` bytes and
/// is aligned, as a misaligned one would take parts of its neighbours.
bool reaches_one_register(u64 address, unsigned width, u64 extent) {
    return address + width <= extent && address % width == 0;
}

/// The window names a word of the CSRs by the bits it has for that: an offset past their reach would be another
/// register.
bool window_reaches(cdbc::Register place) {
    return reaches_one_register(place.address, place.width, u64{sizeof(u32)} << kWinAddressWidth);
}

/// The first bit of a narrow register within the window's word.
unsigned lane_of(cdbc::Register place) {
    return place.width == sizeof(u32) ? 0 : place.address % sizeof(u32) * 8;
}

}  // namespace

// ---- One resource ----

std::optional<MappedResource> MappedResource::map(const PciAddress& function, int number, Bar bar, const char* releaser,
                                                  MapFault& fault) {
    const std::string path = format("/sys/bus/pci/devices/%s/resource%d", function.text().c_str(), number);
    const auto file = FileDescriptor::open(path, O_RDWR | O_SYNC);
    struct stat facts {};
    fault = MapFault::cannot_open;
    if (!file || fstat(file.get(), &facts) != 0) return std::nullopt;

    const auto size = static_cast<std::size_t>(facts.st_size);
    void* const base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
    fault = base == MAP_FAILED ? MapFault::cannot_map : MapFault::none;
    if (base == MAP_FAILED) return std::nullopt;
    return MappedResource(base, Unmap{size, bar, releaser});
}

void MappedResource::Unmap::operator()(u8* base) const noexcept {
    if (munmap(base, size) == 0) return;
    switch (bar) {
    case Bar::csr: log_error("%s:munmap failed for CSR BAR.\n", releaser); break;
    case Bar::doorbell: log_error("%s:munmap failed for DB BAR.\n", releaser); break;
    case Bar::config: log_error("%s:munmap failed for PCI CONF.\n", releaser); break;
    }
}

/// Null outside the mapping, and for a misaligned register, which no single access could reach.
u8* MappedResource::locate(u32 address, unsigned width) const {
    return reaches_one_register(address, width, base_.get_deleter().size) ? base_.get() + address : nullptr;
}

std::optional<u32> MappedResource::read(u32 address, unsigned width) const {
    const u8* const place = locate(address, width);
    if (place == nullptr) return std::nullopt;
    switch (width) {
    case sizeof(u8): return load<u8>(place);
    case sizeof(u16): return load<u16>(place);
    default: return load<u32>(place);
    }
}

bool MappedResource::write(u32 address, unsigned width, u32 value) {
    u8* const place = locate(address, width);
    if (place == nullptr) return false;
    switch (width) {
    case sizeof(u8): store_register<u8>(place, value); break;
    case sizeof(u16): store_register<u16>(place, value); break;
    default: store_register<u32>(place, value);
    }
    return true;
}

// ---- The three domains ----

voka_pci_bars::voka_pci_bars(MappedResource csr, MappedResource doorbell, MappedResource config,
                             std::optional<PciDevice> window)
    : csr_bar_(std::move(csr)),
      db_bar_(std::move(doorbell)),
      pci_conf_(std::move(config)),
      window_(std::move(window)) {}

std::optional<voka_pci_bars> voka_pci_bars::map(const PciAddress& function, Chip chip) {
    constexpr char kMapper[] = "VOKA_map_pci_bars";
    constexpr char kReleaser[] = "VOKA_unmap_pci_bars";
    constexpr int kUnknownSize = -1;
    MapFault fault = MapFault::none;

    auto csr = MappedResource::map(function, kCsrResource, Bar::csr, kReleaser, fault);
    if (fault == MapFault::cannot_open) log_error("%s:CSR file size = %d\n", kMapper, kUnknownSize);
    if (fault == MapFault::cannot_map) log_error("%s:mmap failed for CSR bar %d\n", kMapper, errno);
    if (!csr) return std::nullopt;
    auto doorbell = MappedResource::map(function, kDoorbellResource, Bar::doorbell, kReleaser, fault);
    if (fault == MapFault::cannot_open) log_error("%s:DB file size = %d\n", kMapper, kUnknownSize);
    if (fault == MapFault::cannot_map) log_error("%s:mmap failed for DB bar %d\n", kMapper, errno);
    if (!doorbell) return std::nullopt;
    auto config = MappedResource::map(function, chip == Chip::vx2 ? 1 : 0, Bar::config, kReleaser, fault);
    if (fault == MapFault::cannot_open) log_error("%s:pci file size = %d\n", kMapper, kUnknownSize);
    if (fault == MapFault::cannot_map) log_error("%s:mmap failed for PCI Config bar %d\n", kMapper, errno);
    if (!config) return std::nullopt;
    log_debug("%s:pci_info->asic_type = %d\n", kMapper, is_vx(chip) ? 1 : 2);

    std::optional<PciDevice> window;
    if (!is_vx(chip)) {
        window = PciDevice::open(function);
        if (!window || !is_family_vendor(window->vendor_id())) return std::nullopt;
    }
    return voka_pci_bars(std::move(*csr), std::move(*doorbell), std::move(*config), std::move(window));
}

std::array<const void*, 3> voka_pci_bars::bar_addresses() const {
    return {csr_bar_.base(), db_bar_.base(), pci_conf_.base()};
}

MappedResource& voka_pci_bars::resource_of(cdbc::Domain domain) {
    switch (domain) {
    case cdbc::Domain::csr: return csr_bar_;
    case cdbc::Domain::doorbell: return db_bar_;
    default: return pci_conf_;
    }
}

/// Makes the next access to the window register one to a CSR. Returns the word that did so.
std::optional<u32> voka_pci_bars::aim_window(u32 address) const {
    auto control = window_->read_long(kWindowRegister);
    if (control && (*control & kWinMode) != 0) {
        // Somebody left an access half done. Writing back what it reads completes it.
        control = window_->read_long(kWindowRegister);
        if (!control || !window_->write_long(kWindowRegister, *control)) return std::nullopt;
        control = window_->read_long(kWindowRegister);
    }
    if (!control) return std::nullopt;

    u32 aimed = (*control & ~kWinMode) | kWindowEnabled;
    aimed = with_bits(aimed, 0, kWinSelectWidth, kSelectCsr);
    aimed = with_bits(aimed, kWinAddressBit, kWinAddressWidth, address / sizeof(u32));
    if (!window_->write_long(kWindowRegister, aimed)) return std::nullopt;
    return aimed;
}

std::optional<u32> voka_pci_bars::read(cdbc::Register source) {
    if (!window_ || source.domain != cdbc::Domain::csr) {
        return resource_of(source.domain).read(source.address, source.width);
    }
    if (!window_reaches(source)) return std::nullopt;
    const auto word = aim_window(source.address) ? window_->read_long(kWindowRegister) : std::nullopt;
    if (!word) return std::nullopt;
    return bits(*word, lane_of(source), source.width * 8);
}

bool voka_pci_bars::write(cdbc::Register target, u32 value) {
    if (!window_ || target.domain != cdbc::Domain::csr) {
        return resource_of(target.domain).write(target.address, target.width, value);
    }
    if (!window_reaches(target)) return false;
    const auto aimed = aim_window(target.address);
    return aimed && window_->write_long(kWindowRegister, with_bits(*aimed, lane_of(target), target.width * 8, value));
}

void voka_pci_bars::wait(std::chrono::seconds time) {
    std::this_thread::sleep_for(time);
}

}  // namespace voka
