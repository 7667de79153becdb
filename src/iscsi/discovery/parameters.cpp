#include "iscsi/discovery/parameters.hpp"

#include "firmware/catalogue.hpp"

namespace voka {

Status read_discovery_params(const Function& function, DISCOVERY_PARAMS& parameters) {
    parameters = {};
    const Status status = ioctl_get_discoveryparams(function, parameters);
    if (status != kSuccess) record(VOKA_STATUS_GET_DISCOVERY_FAILED);
    return status;
}

Status write_discovery_params(const Function& function, const DISCOVERY_PARAMS& parameters) {
    const Status status = ioctl_set_discoveryparams.send(function, parameters);
    if (status != kSuccess && status != VOKA_STATUS_DEST_HOST_UNREACHABLE) record(VOKA_STATUS_SET_DISCOVERY_FAILED);
    return status;
}

}  // namespace voka
