#include "sim/shim/drivers.hpp"

#include <endian.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "sim/channel/message.hpp"

namespace voka::sim::shim {
namespace {

constexpr unsigned long kIscsiRequest = 0x4580;
constexpr std::size_t kSignatureSize = 18;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kLengthOffset = 8;
constexpr std::size_t kLargestPayload = 1 << 20;

std::string name_of(const ifreq& interface) {
    return {interface.ifr_name, strnlen(interface.ifr_name, IFNAMSIZ)};
}

/// As a driver does, trusts the header for the size of the buffer and answers in place.
int exchange(Call call, std::vector<std::string> fields, char* command) {
    std::uint32_t length = 0;
    std::memcpy(&length, command + kLengthOffset, sizeof length);
    length = le32toh(length);
    if (length > kLargestPayload) return EINVAL;

    fields.emplace_back(command, kHeaderSize + length);
    const auto reply = call_model(call, std::move(fields));
    if (!reply) return ENODEV;
    if (!reply->fields.empty()) reply->fields[0].copy(command, kHeaderSize + length);
    return reply->number;
}

int nic_ioctl(int descriptor, const ifreq& interface) {
    int domain = 0;
    socklen_t size = sizeof domain;
    if (getsockopt(descriptor, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0) return errno;

    char* const buffer = interface.ifr_data;
    return exchange(Call::nic_ioctl, {name_of(interface), {buffer, kSignatureSize}}, buffer + kSignatureSize);
}

std::optional<int> iscsi_ioctl(int descriptor, char* command) {
    const std::string node = path_of(descriptor);
    if (!node.starts_with("/dev/de2diziv_")) return std::nullopt;
    return exchange(Call::iscsi_ioctl, {node}, command);
}

std::optional<int> ethtool_ioctl(const ifreq& interface) {
    ethtool_drvinfo info{};
    std::memcpy(&info.cmd, interface.ifr_data, sizeof info.cmd);
    if (info.cmd != ETHTOOL_GDRVINFO) return std::nullopt;

    const auto reply = call_model(Call::driver_info, {name_of(interface)});
    if (!reply || reply->number == kKernelAnswers) return std::nullopt;
    if (reply->number != 0) return reply->number;
    reply->fields[0].copy(info.driver, sizeof info.driver - 1);
    reply->fields[1].copy(info.version, sizeof info.version - 1);
    reply->fields[2].copy(info.fw_version, sizeof info.fw_version - 1);
    reply->fields[3].copy(info.bus_info, sizeof info.bus_info - 1);
    std::memcpy(interface.ifr_data, &info, sizeof info);
    return 0;
}

}  // namespace

std::string path_of(int descriptor) {
    std::array<char, PATH_MAX> path{};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    return readlink(link.c_str(), path.data(), path.size() - 1) < 0 ? "" : path.data();
}

std::optional<int> driver_ioctl(int descriptor, unsigned long request, void* argument) {
    switch (request) {
    case SIOCDEVPRIVATE: return nic_ioctl(descriptor, *static_cast<ifreq*>(argument));
    case SIOCETHTOOL: return ethtool_ioctl(*static_cast<ifreq*>(argument));
    case kIscsiRequest: return iscsi_ioctl(descriptor, static_cast<char*>(argument));
    default: return std::nullopt;
    }
}

}  // namespace voka::sim::shim
