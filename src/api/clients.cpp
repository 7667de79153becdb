// The calls with which the hosting process reports its clients, and has the tree follow the host.

#include "discovery/clients.hpp"

#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "api/lifecycle.hpp"
#include "base/log.hpp"
#include "base/text.hpp"
#include "frame/function.hpp"
#include "host/tool.hpp"
#include "tree/tree.hpp"
#include "voka/backend_api.h"

using namespace voka;

namespace {

/// A host that needs so many in a row keeps changing, or contradicts itself.
constexpr int kMostRebuilds = 3;

/// Every difference is followed by a rebuild, so the tree and the record of the host agree even after giving up.
Status follow_host() {
    for (int rebuilds = 0; rebuilds < kMostRebuilds; ++rebuilds) {
        if (!host_changed()) return kSuccess;
        rebuild_tree();
        forget_queries();
    }
    log_critical("%s:The host differed from the tree %d times in a row.\n", __func__, kMostRebuilds);
    return kFailed;
}

}  // namespace

VOKA_status_t backend_client_init(int client_count) {
    return guarded([&] {
        if (client_count > 1) return kSuccess;
        if (tree().root() == nullptr || follow_host() != kSuccess) return kFailed;
        return resume_for_client();
    });
}

void backend_client_exit(int client_count) {
    guarded([&] {
        if (client_count == 0 && tree().root() != nullptr) rest_without_clients();
        return kSuccess;
    });
}

VOKA_status_t refresh_voka_hierarchy(void) {
    constexpr Status kUnchanged = kSuccess;
    constexpr Status kRebuilt = kFailed;
    return guarded([&] {
        if (tree().root() == nullptr || !nic_count_changed()) return kUnchanged;
        rebuild_tree();
        return kRebuilt;
    });
}

VOKA_status_t VOKA_backend_client_nic_bdf(int vx_port_number, char* bus_number, char* fun_number,
                                          unsigned int* domain_number) {
    return guarded([&] {
        if (bus_number == nullptr || fun_number == nullptr || domain_number == nullptr) return kFailed;
        // A number that names no NIC function has no address to tell, which is no failure of the call.
        const auto address = mailbox_of(DriverType::nic, vx_port_number).address;
        if (!address) return kSuccess;
        copy_out(format("0x%x", address->bus), bus_number);
        copy_out(format("0x%x", address->function), fun_number);
        *domain_number = address->domain;
        return kSuccess;
    });
}
