/*
 * Builds raw command images and hands them to a driver by ioctl, without going through the
 * library. The request is copied into a buffer that the driver answers in place, and the Response
 * carries that buffer together with the errno.
 */
#include "wire.hpp"

#include <fcntl.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace voka::test {
namespace {

int call_and_close(int descriptor, unsigned long request, void* argument) {
    // errno is read before close(), which may overwrite it.
    const int error = ioctl(descriptor, request, argument) == 0 ? 0 : errno;
    close(descriptor);
    return error;
}

}  // namespace

sim::Image command(unsigned subsystem, unsigned opcode, std::size_t length, unsigned version) {
    sim::Image image(sim::kHeaderSize + length);
    image.put_u8(0, opcode);
    image.put_u8(1, subsystem);
    image.put_u32(4, 30);
    image.put_u32(8, length);
    image.put_u8(12, version);
    return image;
}

Response over_nic(const std::string& interface, const sim::Image& request, std::string_view signature) {
    std::string buffer = std::string(signature) + request.string();
    ifreq target{};
    // The zeroed struct keeps a terminator after a name cut to IFNAMSIZ - 1 characters.
    interface.copy(target.ifr_name, IFNAMSIZ - 1);
    target.ifr_data = buffer.data();
    const int error = call_and_close(socket(AF_INET, SOCK_DGRAM, 0), SIOCDEVPRIVATE, &target);
    // The signature still stands before the answer; cutting it off puts the header back at offset
    // 0.
    return {error, sim::Image(buffer.substr(signature.size()))};
}

Response over_iscsi(const std::string& device_node, const sim::Image& request) {
    std::string buffer = request.string();
    const int error = call_and_close(open(device_node.c_str(), O_RDWR), 0x4580, buffer.data());
    return {error, sim::Image(buffer)};
}

}  // namespace voka::test
