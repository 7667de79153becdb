// Two registers of the device's function 0 carry a command and its answer, a word at a time. No word, and no CRC
// over words, is ever logged: payloads hold CHAP secrets.
#include "firmware/config_space.hpp"

#include <algorithm>
#include <boost/crc.hpp>
#include <chrono>
#include <thread>
#include <vector>

#include "base/log.hpp"
#include "base/text.hpp"
#include "firmware/wire/header.hpp"
#include "host/pci.hpp"
#include "host/semaphore.hpp"
#include "pci_ids.hpp"

namespace voka {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Words = std::vector<u32, CountedAllocator<u32>>;

constexpr unsigned kControlRegister = 0x88;
constexpr unsigned kDataRegister = 0x8C;

// The control register.
constexpr u32 kSignatureMask = 0xFF;
constexpr u32 kSignature = 0x37;
constexpr u32 kDataValid = 1U << 15;  // set by the sender of a word, cleared by its receiver
constexpr u32 kArts = 1U << 16;       // adapter ready to send
constexpr u32 kActs = 1U << 17;       // adapter clear to send
constexpr u32 kHrts = 1U << 24;       // host ready to send
constexpr u32 kHcts = 1U << 25;       // host clear to send

constexpr u32 kFrameStart = 0x3C27;
constexpr u32 kCrcPolynomial = 0x1EDC6F41;
constexpr u32 kNoCrc = 0;

constexpr u32 kRegisterSet = 2;  // the layout of the two registers above
constexpr u32 kNoRegisterSet = 0xFFFF;

// The steps of a command name themselves in the log.
constexpr char kIssuer[] = "VOKA_issue_pci_ioctl";
constexpr char kReceiver[] = "VOKA_recevie_csii_response";

constexpr auto kGrantTime = 1s;
constexpr auto kExchangeTime = 300s;

constexpr std::size_t words_in(std::size_t bytes) {
    return (bytes + sizeof(u32) - 1) / sizeof(u32);
}

/// The host's side of the two registers. A failed access ends the exchange at the next poll().
class Registers {
public:
    explicit Registers(const PciDevice& device) : device_(device) {}
    Registers(const Registers&) = delete;
    Registers& operator=(const Registers&) = delete;
    /// However the exchange ends, the adapter can start over.
    ~Registers() { signal(0); }

    void allow(Clock::duration time) { deadline_ = Clock::now() + time; }

    /// Reads the control register, which has() then tests. False when there is no point in going on.
    bool poll() {
        const auto control = device_.read_long(kControlRegister);
        broken_ = broken_ || !control || *control == ~u32{0};  // all ones: the device has left the bus
        if (!broken_) control_ = *control;
        return !broken_ && Clock::now() <= deadline_;
    }
    bool has(u32 mask) const { return (control_ & mask) != 0; }
    bool broken() const { return broken_; }

    /// HRTS, HCTS or neither.
    void signal(u32 host_bit) { rewrite(3, kHrts | kHcts, host_bit); }
    void acknowledge() { rewrite(1, kDataValid, 0); }

    void put(u32 word) {
        broken_ = broken_ || !device_.write_long(kDataRegister, word);
        if (!broken_) rewrite(1, kDataValid, kDataValid);
    }

    u32 take() {
        const auto word = device_.read_long(kDataRegister);
        broken_ = broken_ || !word;
        acknowledge();
        return word.value_or(0);
    }

private:
    /// Only one byte is written, so that the adapter's own bits are never put back stale.
    void rewrite(unsigned byte, u32 mask, u32 value) {
        control_ = (control_ & ~mask) | value;
        if (!device_.write_byte(kControlRegister + byte, static_cast<u8>(bits(control_, 8 * byte, 8)))) broken_ = true;
    }

    const PciDevice& device_;
    Clock::time_point deadline_;
    u32 control_ = 0;
    bool broken_ = false;
};

/// Puts an answer together from its segments: a length, an offset, that many words, and their CRC.
class Answer {
public:
    explicit Answer(std::size_t words) : image_(words * sizeof(u32)) {}

    /// False when the word shows the answer to be damaged.
    bool accept(u32 word) {
        if (segment_.size() == kPrefix + length()) return finish_segment(word);
        segment_.push_back(word);
        if (segment_.size() == 1) log_debug("%s:segment_length = %d\n", kReceiver, length());
        if (segment_.size() == kPrefix) log_debug("%s:segment_offset = %d\n", kReceiver, offset());
        if (segment_.size() < kPrefix || u64{length()} + offset() <= capacity()) return true;
        log_error("%s:segment length is greater then no_of_words.\n", kReceiver);
        return false;
    }

    bool has_header() const { return has_header_; }

    bool complete() const { return has_header_ && segment_.empty() && received_ >= expected(); }

    void log_length() const {
        log_debug("%s:response_len = %d total_rx_dword_count = %d\n", kReceiver, static_cast<int>(expected()),
                  static_cast<int>(received_));
    }

    ByteView image() const { return image_; }

private:
    static constexpr u64 kPrefix = 2;

    std::size_t capacity() const { return words_in(image_.size()); }
    std::size_t announced() const {
        return words_in(ByteView(image_).read_padded<IOCTL_RESPONSE_HEADER>().response_length);
    }
    /// The data words after the header, as many as the answer's header announces and its buffer holds.
    std::size_t expected() const { return std::min(announced(), capacity() - words_in(kMailboxHeaderSize)); }
    u32 length() const { return segment_.empty() ? 0 : segment_[0]; }
    u32 offset() const { return segment_[1]; }

    bool finish_segment(u32 crc) {
        if (crc != kNoCrc && crc != VOKA_csii_calculate_crc(segment_)) {
            log_error("%s:CRC FAILED.\n", kReceiver);
            return false;
        }
        for (std::size_t i = 0; i < length(); ++i) {
            store(image_, (offset() + i) * sizeof(u32), le32(segment_[kPrefix + i]));
        }
        // The segment at offset 0 carries the header, which is no data. Only a whole header tells the answer's
        // length: before it, even an answer that seems to be over is not complete.
        const bool first = offset() == 0;
        received_ += first ? length() - std::min<std::size_t>(length(), words_in(kMailboxHeaderSize)) : length();
        if (first && length() >= words_in(kMailboxHeaderSize)) {
            has_header_ = true;
            log_debug("%s:response_len = %d\n", kReceiver, static_cast<int>(announced()));
        }
        segment_.clear();
        return true;
    }

    Buffer image_;
    Words segment_;
    std::size_t received_ = 0;
    bool has_header_ = false;
};

Words frame_of(const PciAddress& function, ByteView command) {
    const auto count = static_cast<u32>(words_in(command.size()));
    const u32 routing_id = function.device * 8 + function.function;

    Words frame = {kFrameStart, with_bits(count, 16, 16, routing_id)};
    frame.reserve(frame.size() + count + 1);
    for (std::size_t i = 0; i < count; ++i) frame.push_back(command.read_padded<le32>(i * sizeof(u32)));
    log_debug("%s:no_of_words = %d\n", kIssuer, count);
    log_debug("%s: pf_number = %d\n", kIssuer, function.function);
    log_debug("%s:csii_header_1 = 0x%x\n", kIssuer, frame[1]);
    frame.push_back(VOKA_csii_calculate_crc(frame));
    return frame;
}

/// The layout of the mailbox registers, by the vendor of the device's function 0.
u32 register_set_of(const PciDevice& device) {
    log_debug("%s:vendor_id = %s\n", "VOKA_get_pf_number", format("%04x", device.vendor_id()).c_str());
    return device.vendor_id() == pci_ids::kVendors[0] ? kRegisterSet : kNoRegisterSet;
}

bool VOKA_validate_csii_support(const PciDevice& device, u32 register_set) {
    if (register_set == kRegisterSet && (device.read_long(kControlRegister).value_or(0) & kSignatureMask) == kSignature)
        return true;
    log_error("PCI IOCTL protocol is not supported.\n");
    return false;
}

Status VOKA_send_csii_request(Registers& registers, std::span<const u32> frame) {
    enum State { request, await_grant, transmit } state = request;
    const std::size_t words = frame.size();
    registers.allow(kGrantTime);
    while (registers.poll()) {
        if (state == request) {
            registers.signal(kHrts);
            state = await_grant;
        } else if (state == await_grant) {
            if (!registers.has(kActs)) continue;
            registers.allow(kExchangeTime);
            state = transmit;
        } else if (!registers.has(kActs)) {
            log_error(registers.has(kArts) ? "%s:ARM is sending data in request path.\n"
                                           : "%s:ACTS and ARTS bits are zero.\n",
                      __func__);
            return kFailed;
        } else if (!registers.has(kDataValid)) {
            registers.put(frame.front());
            frame = frame.subspan(1);
            log_debug("%s:tx_dword_count = %d no_of_words = %d\n", __func__, static_cast<int>(words - frame.size()),
                      static_cast<int>(words));
            if (frame.empty()) return kSuccess;
        }
    }
    if (!registers.broken()) log_error("%s:Host timed out in request_tx_state = %d\n", __func__, state);
    return kFailed;
}

Status VOKA_recevie_csii_response(Registers& registers, Answer& answer) {
    enum State { await_last_word, await_answer, receive } state = await_last_word;
    while (registers.poll()) {
        const bool adapter_idle = !registers.has(kActs | kArts);
        if (state == await_last_word) {
            if (registers.has(kDataValid)) continue;
            registers.signal(kHcts);
            state = await_answer;
        } else if (state == receive && registers.has(kDataValid)) {
            if (!answer.accept(registers.take())) return kFailed;
        } else if (adapter_idle && answer.complete()) {
            answer.log_length();
            std::this_thread::sleep_for(1us);
            return kSuccess;
        } else if (adapter_idle && !answer.has_header()) {
            log_error("%s:ACTS and ARTS bits are zero.\n", __func__);
            return kFailed;
        } else if (!registers.has(kActs)) {
            state = receive;
        }
    }
    if (!registers.broken()) log_error("%s:Host timed out for response_rx_state = %d\n", __func__, state);
    registers.acknowledge();
    return kFailed;
}

}  // namespace

void log_header(const IOCTL_REQUEST_HEADER& header) {
    log_debug(
        "opcode = 0x%x subsystem = 0x%x port_number = %d domain = %d timeout = %u request_length = %u version = %d "
        "pfnumber = %d\n",
        header.opcode, header.subsystem, header.port_number, header.domain, header.timeout.value(),
        header.request_length.value(), header.version, header.pfnumber.value());
}

u32 VOKA_csii_calculate_crc(std::span<const u32> words) {
    boost::crc_optimal<32, kCrcPolynomial, 0xFFFFFFFF, 0xFFFFFFFF, false, false> crc;
    for (const be32 word : words) crc.process_bytes(word.data(), sizeof word);
    return crc.checksum();
}

Status VOKA_issue_pci_ioctl(const PciAddress& function, DriverType driver, std::span<u8> command) {
    const PciAddress function_zero = function.function_zero();
    // Discovery recorded an iSCSI function's address as text; a NIC function's comes from its interface.
    if (driver == DriverType::iscsi) log_debug("%s:buf = %s\n", "VOKA_get_pf_number", function.text().c_str());
    const auto device = PciDevice::open(function_zero);
    const u32 register_set = device ? register_set_of(*device) : kNoRegisterSet;
    log_debug("%s:bdf = %s pf_number = 0x%x device_number = 0x%x asic_type = %d\n", __func__,
              function_zero.text().c_str(), function.function, function.device, register_set);

    const std::string bus_number = format("%02x", function.bus);
    log_debug("%s: bus_number = %s\n", "VOKA_lock_ioctl", bus_number.c_str());
    const SemaphoreLock bus("VOKA_IOCTL_" + bus_number);
    if (!bus) {
        log_error(bus.status() == kFailed ? "%s: Failed to apply ioctl lock\n"
                                          : "%s: Failed to execute command because adapter is in busy state.\n",
                  "VOKA_lock_ioctl");
        return fail(VOKA_STATUS_ADAPTER_BUSY);
    }
    if (!device || !VOKA_validate_csii_support(*device, register_set)) return kFailed;

    log_debug("PCI IOCTL HEADER DUMP\n");
    log_header(ByteView(command).read_padded<IOCTL_REQUEST_HEADER>());
    const Words frame = frame_of(function, command);
    Answer answer(words_in(command.size()));
    Registers registers(*device);
    if (const Status status = VOKA_send_csii_request(registers, frame); status != kSuccess) {
        log_error("%s: PCI IOCTL request ioctl status = %d\n", __func__, status);
        return kFailed;
    }
    if (const Status status = VOKA_recevie_csii_response(registers, answer); status != kSuccess) {
        log_error("%s: PCI IOCTL response ioctl status = %d\n", __func__, status);
        return kFailed;
    }
    store_bytes(command, 0, answer.image().first(command.size()));
    return kSuccess;
}

}  // namespace voka
