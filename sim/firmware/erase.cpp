// Erasing settings, and going back to the factory's profiles.

#include "sim/firmware/erase.hpp"

#include "sim/firmware/boot_config.hpp"
#include "sim/firmware/link.hpp"
#include "sim/firmware/network_boot.hpp"
#include "sim/firmware/profiles.hpp"
#include "sim/model/command.hpp"

namespace voka::sim {
namespace {

constexpr unsigned kErase = 3;
constexpr unsigned kRebootRequired = 44;

void erase_region(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    const unsigned region = request.payload.u32(4);
    // A function may erase the region of its own protocol or that of its port; a NIC function
    // naming the iSCSI region is refused.
    const unsigned own_region = request.function().protocol == Protocol::nic ? kNicRegion : kIscsiRegion;
    if (request.payload.u32(0) != kErase || (region != own_region && region != kPortRegion))
        return request.fail(kIllegalField);
    // Several rows may serve one region, and all of them run. A region without a row succeeds and
    // erases nothing.
    for (const EraseHook& hook : OnErase::rows())
        if (hook.region == region) hook.run(request.function());
}

void restore_factory_profile(Request& request) {
    if (request.function().is_virtual) return request.fail(kUnauthorized);
    auto& profiles = request.adapter().state<Profiles>();
    const unsigned id = request.payload.u8(0);
    if (id != 0 && !profiles.stored.contains(id)) return request.fail(kIllegalField);
    // Id 0 stands for the saved profile, whichever it is. For another stored id the saved profile
    // stays as it is, and only the need for a reset is recorded.
    if (id == 0 || id == profiles.saved.id) profiles.saved = profiles.factory;
    profiles.reset_needed = true;
    // Not a refusal: the changes above stay, and the status tells the host to reboot.
    request.fail(kRebootRequired);
}

void forget_boot_settings(Function& function) {
    function.forget<BootConfig>();
    function.forget<NetworkBoot>();
}

// These settings belong to the port, so other functions on it lose them as well.
void forget_link_settings(Function& function) {
    function.port().forget<LinkSettings>();
}

bool after_vx(const Request& request) {
    return request.chip() != Chip::vx2 && request.chip() != Chip::vx3;
}

const Commands kCommands{
    {1, 7, 0, exactly(20), erase_region},
    {1, 169, 0, exactly(8), restore_factory_profile, after_vx},
    {1, 169, 1, exactly(8), restore_factory_profile, after_vx},
};

const OnErase kErased{{kNicRegion, forget_boot_settings}, {kPortRegion, forget_link_settings}};

}  // namespace
}  // namespace voka::sim
