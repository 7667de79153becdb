// On the host "full", an administrator has set up discovery for the second iSCSI function.
#include "sim/firmware/isns.hpp"
#include "sim/machine/files.hpp"
#include "sim/model/hooks.hpp"

namespace voka::sim {
namespace {

void set_up_discovery(Host& host) {
    if (host.name != "full") return;
    Function& function = host.adapter().iscsi(1);

    Isns& isns = function.state<Isns>();
    isns.flags = Isns::kEnabled | Isns::kConfigured;
    isns.servers = {isns.reachable};

    write_file("/etc/opt/voka/savestp.txt", "Tarvex0,iSCSIPhysicalHBA1,LogicalHBA0,192.0.2.10,3260," +
                                                mac_text(function.mac, '-') + ",Yes,Yes,None,None,None,,,,\n");
}

const OnBoot kBoot{{set_up_discovery}};

}  // namespace
}  // namespace voka::sim
