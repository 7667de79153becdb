#include "adapter/profile/mirror.hpp"

#include <algorithm>

#include "adapter/profile/configured_file.hpp"
#include "frame/handler.hpp"
#include "frame/profile.hpp"
#include "frame/saved_files.hpp"

namespace voka {
namespace {

/// None on a chip without profiles.
Instances configured_ports(Node& adapter) {
    return instances(subgroup(adapter, "ProfileManagement/ConfiguredProfile"), "Port");
}

Node* configured_function(Node& adapter, unsigned pf_number) {
    for (Node& port : configured_ports(adapter)) {
        for (Node& function : instances(port, "Function")) {
            if (read_function_number(function) == pf_number) return &function;
        }
    }
    return nullptr;
}

bool is_line_of(const ProfileLine& line, unsigned pf_number) {
    return iequals(line[CPROF_FIELD_FUNCTION], function_number_text(pf_number));
}

/// The groups show the change once the firmware has it. A refusal puts the file back byte for byte.
Status send_mirrored(Node& adapter, const LineChange& change, const SendChange& send,
                     const std::function<void()>& show) {
    SavedFile::Before before;
    if (change_profile_lines(adapter, change, before) != kSuccess) return kFailed;
    const Status status = send();
    if (status == kSuccess) {
        show();
    } else if (kConfiguredProfiles.put_back(before) != kSuccess) {
        log_error("%s:Failed to restore the lines of %s\n", __func__, get_full_path(adapter).c_str());
    }
    return status;
}

}  // namespace

Status VOKA_conf_sriov_state(Node& adapter, unsigned pf_number, std::string_view state, const SendChange& send) {
    const auto change = [&](ProfileLine& line) {
        if (is_line_of(line, pf_number)) line[CPROF_FIELD_SRIOV] = state;
    };
    return send_mirrored(adapter, change, send, [&] {
        if (Node* function = configured_function(adapter, pf_number)) set_prop_val(*function, "SRIOVState", state);
    });
}

Status mirror_protocol(Node& adapter, std::span<const unsigned> pf_numbers, std::string_view protocol,
                       const SendChange& send) {
    const auto change = [&](ProfileLine& line) {
        if (std::ranges::none_of(pf_numbers, [&](unsigned number) { return is_line_of(line, number); })) return;
        line[CPROF_FIELD_PROTOCOL] = protocol;
        if (line[CPROF_FIELD_SRIOV] != kNotAvailable) line[CPROF_FIELD_SRIOV] = "Disabled";
    };
    return send_mirrored(adapter, change, send, [&] {
        for (const unsigned number : pf_numbers) {
            Node* function = configured_function(adapter, number);
            if (function == nullptr) continue;
            set_prop_val(*function, "State", "Enabled");
            set_prop_val(*function, "Protocol", protocol);
            if (cached(*function, "SRIOVState") != kNotAvailable) set_prop_val(*function, "SRIOVState", "Disabled");
        }
    });
}

Status mirror_mc_type(Node& adapter, std::string_view mc_type, const SendChange& send) {
    const auto change = [&](ProfileLine& line) { line[CPROF_FIELD_MCTYPE] = mc_type; };
    return send_mirrored(adapter, change, send, [&] {
        for (Node& port : configured_ports(adapter)) set_prop_val(port, "MCType", mc_type);
    });
}

}  // namespace voka
