#pragma once

#include "sim/model/host.hpp"
#include "sim/model/registry.hpp"

/// Moments at which an area can act: `const OnReboot kReboot{{apply_saved_profile}};`
namespace voka::sim {

/// Once, when the host's files and interfaces first exist.
struct BootHook {
    void (*run)(Host&);
};
using OnBoot = Registry<BootHook>;

/// When a function has appeared on the host, or reappeared under another driver or address: the
/// place to add sysfs entries.
struct AttachHook {
    void (*run)(Function&);
};
using OnAttach = Registry<AttachHook>;

/// For each adapter, when the host reboots. State that no hook touches lasts.
struct RebootHook {
    void (*run)(Adapter&);
};
using OnReboot = Registry<RebootHook>;

}  // namespace voka::sim
