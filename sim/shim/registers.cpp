#include "sim/shim/registers.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "sim/channel/message.hpp"
#include "sim/shim/drivers.hpp"

namespace voka::sim::shim {
namespace {

constexpr off_t kFirstRegister = 0x88;
constexpr std::size_t kWordSize = 4;
constexpr std::size_t kRegisterBytes = 2 * kWordSize;

// The bytes of the control register and their bits, then the data register.
constexpr std::size_t kSignatureByte = 0;
constexpr std::size_t kValidByte = 1;
constexpr std::uint8_t kDataValid = 0x80;
constexpr std::size_t kAdapterByte = 2;
constexpr std::uint8_t kAdapterReadyToSend = 0x01;
constexpr std::uint8_t kAdapterClearToSend = 0x02;
constexpr std::size_t kHostByte = 3;
constexpr std::uint8_t kHostReadyToSend = 0x01;
constexpr std::uint8_t kHostClearToSend = 0x02;
constexpr std::size_t kDataByte = 4;

/// One command's passage, from the host's ready-to-send until it drops both of its bits.
class Exchange {
public:
    Exchange(int descriptor, std::string device) : descriptor_(descriptor), device_(std::move(device)) {
        const auto reply = call_model(Call::mailbox_claim, {device_});
        if (!reply || reply->number != 0) return;
        registers_[kAdapterByte] = kAdapterClearToSend;
        if (!reply->fields.empty()) after_first_word_ = reply->fields[0];
    }

    bool uses(int descriptor) const { return descriptor == descriptor_; }
    std::uint8_t read(std::size_t index) const { return registers_.at(index); }
    void write(std::size_t index, std::uint8_t value) {
        if (index != kAdapterByte) registers_.at(index) = value;
    }

    /// Reacts to what the host wrote. False once the exchange is over.
    bool advance() {
        const bool valid = (registers_[kValidByte] & kDataValid) != 0;
        const bool host_sends = (registers_[kHostByte] & kHostReadyToSend) != 0;
        const bool host_listens = (registers_[kHostByte] & kHostClearToSend) != 0;
        if (!host_sends && !host_listens) {
            call_model(Call::mailbox_release, {device_});
            return false;
        }
        if (registers_[kAdapterByte] == kAdapterClearToSend) {
            if (host_listens) submit_frame();
            if (host_sends && valid) take_word();
        }
        if (registers_[kAdapterByte] == kAdapterReadyToSend && !valid) place_word();
        return true;
    }

private:
    void take_word() {
        frame_.append(registers_.begin() + kDataByte, registers_.end());
        registers_[kValidByte] = 0;
        if (after_first_word_ == kFallsSilent) registers_[kAdapterByte] = 0;
        if (after_first_word_ != kStartsToSend) return;
        // A word of its own, as if it had forgotten the request.
        registers_[kAdapterByte] = kAdapterReadyToSend;
        answer_.assign(kWordSize, '\0');
    }

    void submit_frame() {
        const auto reply = call_model(Call::mailbox_frame, {device_, frame_});
        if (reply) answer_ = reply->fields[0];
        registers_[kAdapterByte] = kAdapterReadyToSend;
    }

    void place_word() {
        if (answer_.size() - sent_ < kWordSize) {
            registers_[kAdapterByte] = 0;
            return;
        }
        std::copy_n(answer_.data() + sent_, kWordSize, registers_.begin() + kDataByte);
        sent_ += kWordSize;
        registers_[kValidByte] = kDataValid;
    }

    int descriptor_;
    std::string device_;
    std::array<std::uint8_t, kRegisterBytes> registers_{};
    std::string after_first_word_;
    std::string frame_;
    std::string answer_;
    std::size_t sent_ = 0;
};

thread_local std::optional<Exchange> exchange;

/// Where an access begins among the register bytes, if all of it lies there.
std::optional<std::size_t> register_index(off_t offset, std::size_t size) {
    if (offset < kFirstRegister) return std::nullopt;
    const auto index = static_cast<std::size_t>(offset - kFirstRegister);
    return index + size <= kRegisterBytes ? std::optional(index) : std::nullopt;
}

/// The PCI address whose configuration file is open on the descriptor, or "".
std::string device_of(int descriptor) {
    constexpr std::string_view kDevices = "/sys/bus/pci/devices/";
    constexpr std::string_view kConfig = "/config";
    const std::string path = path_of(descriptor);
    if (!path.starts_with(kDevices) || !path.ends_with(kConfig)) return {};
    return path.substr(kDevices.size(), path.size() - kDevices.size() - kConfig.size());
}

}  // namespace

bool write_registers(int descriptor, off_t offset, std::span<const std::uint8_t> bytes) {
    auto index = register_index(offset, bytes.size());
    if (!index) return false;
    if (!exchange || !exchange->uses(descriptor)) {
        std::string device = device_of(descriptor);
        if (device.empty()) return false;
        exchange.emplace(descriptor, std::move(device));
    }
    for (const std::uint8_t byte : bytes) exchange->write((*index)++, byte);
    if (!exchange->advance()) exchange.reset();
    return true;
}

void read_registers(int descriptor, off_t offset, std::span<std::uint8_t> bytes) {
    auto index = register_index(offset, bytes.size());
    if (!index || !exchange || !exchange->uses(descriptor)) return;
    for (std::uint8_t& byte : bytes) {
        if (*index != kSignatureByte) byte = exchange->read(*index);
        ++*index;
    }
}

}  // namespace voka::sim::shim
