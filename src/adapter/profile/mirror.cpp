#include "adapter/profile/mirror.hpp"

#include "adapter/profile/configured_file.hpp"
#include "frame/handler.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

/// None on a chip without profiles.
Instances configured_ports(Node& adapter) {
    return instances(subgroup(adapter, "ProfileManagement/ConfiguredProfile"), "Port");
}

Node* configured_function(Node& adapter, unsigned pf_number) {
    for (Node& port : configured_ports(adapter)) {
        for (Node& function : instances(port, "Function")) {
            if (function_number_of(function) == pf_number) return &function;
        }
    }
    return nullptr;
}

}  // namespace

void VOKA_conf_sriov_state(Node& adapter, unsigned pf_number, std::string_view state) {
    Node* function = configured_function(adapter, pf_number);
    if (function == nullptr) return;
    set_prop_val(*function, "SRIOVState", state);
    VOKA_set_config_prof_prop(*function, CPROF_FIELD_SRIOV, state);
}

void mirror_protocol(Node& adapter, unsigned pf_number, std::string_view protocol) {
    Node* function = configured_function(adapter, pf_number);
    if (function == nullptr) return;
    set_prop_val(*function, "State", "Enabled");
    set_prop_val(*function, "Protocol", protocol);
    VOKA_set_config_prof_prop(*function, CPROF_FIELD_PROTOCOL, protocol);
    if (read_property(*function, "SRIOVState") != kNotAvailable) VOKA_conf_sriov_state(adapter, pf_number, "Disabled");
}

void mirror_mc_type(Node& adapter, std::string_view mc_type) {
    for (Node& port : configured_ports(adapter)) {
        set_prop_val(port, "MCType", mc_type);
        VOKA_set_config_prof_prop(port, CPROF_FIELD_MCTYPE, mc_type);
    }
}

}  // namespace voka
