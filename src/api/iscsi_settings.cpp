// Login options and LUN names, for the hosting process.
#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "iscsi/login_options.hpp"
#include "voka/backend_api.h"

using namespace voka;

namespace {

enum OptionsWanted { kAll, kNothing, kAllForLogin, kChapOnly };

constexpr int kTake = 1;
constexpr int kGet = 0;

}  // namespace

VOKA_status_t conditional_get_login_options(node* group, void* record, int type, int header_flag, int data_flag,
                                            int chap_flag) {
    return guarded([&] {
        if (group == nullptr || record == nullptr || type < kAll || type > kChapOnly) return kFailed;
        const auto options = read_login_options(*node_of(group));
        if (!options) return kFailed;
        if (type == kNothing) return kSuccess;

        auto& filled = *static_cast<MGMT_LOGIN_OPTIONS*>(record);
        if (chap_flag == kTake) update_chap_details(filled, *options);
        if (type == kChapOnly) return kSuccess;

        filled.connection.data_digest = data_flag == kTake ? digest_code(options->data_digest) : kDigestNone;
        filled.connection.header_digest = header_flag == kTake ? digest_code(options->header_digest) : kDigestNone;
        update_session_flags(filled, *options);
        return kSuccess;
    });
}

VOKA_status_t handle_LUNName(node* property, char* value, int type) {
    if (property == nullptr || value == nullptr || node_of(property)->name() != "LUNName") return kFailed;
    if (type == kGet) copy_out(node_of(property)->value(), value);
    return kSuccess;
}
