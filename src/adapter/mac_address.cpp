// The MAC addresses and the MTU that a function has now.

#include "adapter/handlers.hpp"
#include "frame/handler.hpp"
#include "frame/host_facts.hpp"

namespace voka {

Status handle_nic_MTUSize(Node& property, Value& value, Operation) {
    const auto nic = Function::serving(property);
    if (!nic || VOKA_get_nic_mtusize(*nic) != kSuccess) {
        log_error("Failed to get th MTUSize for this nic interface\n");
        return fail(VOKA_STATUS_FAILED);  // the host tool tells nothing more
    }
    return answer_cached(property, value);
}

Status handle_NICPhysicalHBA_MACAddress(Node& property, Value& value, Operation operation) {
    const auto nic = Function::serving(property);
    if (!nic) return fail(VOKA_STATUS_FAILED);
    if (operation == Operation::get) {
        // The host tool tells nothing more.
        return VOKA_get_nic_macaddress(*nic) == kSuccess ? answer_cached(property, value) : fail(VOKA_STATUS_FAILED);
    }
    const auto mac = validateMACAddress(value);
    if (!mac) return fail(VOKA_STATUS_API_INVALID_VALUE);
    const Status status = VOKA_set_nic_macaddress(*nic, mac_text(*mac));
    if (status != kSuccess) record_unless_said(VOKA_STATUS_FAILED);  // the host tool tells nothing more
    return status;
}

Status handle_NICPhysicalHBA_PermanentMACAddress(Node& property, Value& value, Operation operation) {
    if (operation == Operation::set) return fail(VOKA_STATUS_SET_NOT_SUPPORTED);
    return answer(property, value, cached(property.parent(), "FactoryDefaultMACAddress"));
}

Status handle_iSCSIPhysicalHBA_Network_NICConfiguration_PermanentMACAddress(Node& property, Value& value,
                                                                            Operation operation) {
    return handle_NICPhysicalHBA_PermanentMACAddress(property, value, operation);
}

}  // namespace voka
