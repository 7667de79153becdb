// lsmod and modinfo.

#include "sim/model/tool.hpp"

namespace voka::sim {
namespace {

// Both tools answer from one list that is built anew for each call from the host's NIC and iSCSI
// drivers. A driver set to none is therefore missing from lsmod and unknown to modinfo, without
// any module state to keep in step. The entries also carry the description and origin that only
// modinfo prints.
struct Module {
    std::string name;
    std::string description;
    std::string version;
    bool external;  ///< built by the maker, not by the distribution
};

// Any driver that is neither none nor inbox counts as external. The NIC module's name comes from
// the host, the iSCSI one is fixed.
std::vector<Module> loaded_modules(const Host& host) {
    std::vector<Module> modules;
    if (host.nic_driver != NicDriver::none)
        modules.push_back({host.nic_module(), "Quenmar Tessara NIC Driver", host.nic_driver_version,
                           host.nic_driver != NicDriver::inbox});
    if (host.iscsi_driver != IscsiDriver::none)
        modules.push_back({"de2diziv", "Quenmar Tessara iSCSI Driver version" + host.iscsi_driver_version,
                           host.iscsi_driver_version, host.iscsi_driver != IscsiDriver::inbox});
    return modules;
}

void list_modules(ToolRun& run) {
    run.output = "Module                  Size  Used by\n";
    for (const Module& module : loaded_modules(run.host))
        run.output += printed("%-19s %8u  0\n", module.name.c_str(), 163840U);
    run.output += "veth                   36864  0\n";
}

// An external module differs in two places: its path has "extra" instead of "kernel", and it gets
// a "supported" line.
void describe_module(ToolRun& run) {
    const std::string& name = run.words[1];
    for (const Module& module : loaded_modules(run.host)) {
        if (module.name != name) continue;
        run.output = printed(
            "filename:       /lib/modules/%s/%s.ko\n"
            "%s"
            "description:    %s\n"
            "version:        %s\n",
            module.external ? "extra" : "kernel", name.c_str(), module.external ? "supported:      external\n" : "",
            module.description.c_str(), module.version.c_str());
        return;
    }
    run.fail(1, "modinfo: ERROR: Module " + name + " not found.\n");
}

const Tools kTools{
    {"lsmod", list_modules},
    {"modinfo *", describe_module},
};

}  // namespace
}  // namespace voka::sim
