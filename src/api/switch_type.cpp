// The switch type, which the hosting process brings in line when it sees fit.
#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "firmware/firmware_config.hpp"
#include "frame/function.hpp"
#include "voka/backend_api.h"

using namespace voka;

VOKA_status_t VOKA_update_switch_type(struct node* vx, int vx_port_number, unsigned int domainid,
                                      unsigned int phba_port) {
    guarded([&] {
        const auto first = vx != nullptr ? Function::of_adapter(*node_of(vx)) : std::nullopt;
        if (first) update_switch_type(mailbox_of(first->driver, vx_port_number, domainid, phba_port));
        return kSuccess;
    });
    return kSuccess;
}
