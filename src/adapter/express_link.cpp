// The PCI Express link that an adapter has negotiated.

#include "adapter/handlers.hpp"
#include "frame/handler.hpp"
#include "frame/host_facts.hpp"
#include "frame/profile.hpp"

namespace voka {
namespace {

/// Of the NIC functions, function 0 is asked if the adapter has it: a virtual function shows no link.
std::optional<Function> reporting_function(Node& adapter) {
    const auto first = Function::of_adapter(adapter);
    if (!first || first->is_iscsi()) return first;
    for (Node& nic : instances(adapter, "NICPhysicalHBA")) {
        if (read_function_number(subgroup(nic, "PCI")) == 0U) return Function::serving(nic);
    }
    return first;
}

std::optional<ExpressLink> link_of(Node& adapter) {
    if (get_vx_type(adapter) == Chip::undetermined) return std::nullopt;
    const auto function = reporting_function(adapter);
    if (!function) return std::nullopt;
    return VOKA_get_pci_express_data(*function);
}

}  // namespace

Status handle_PCIExpressBusWidth(Node& property, Value& value, Operation) {
    const auto link = link_of(property.parent());
    return link ? answer(property, value, link->width) : kFailed;
}

Status handle_PCIExpressLinkSpeed(Node& property, Value& value, Operation) {
    const auto link = link_of(property.parent());
    if (!link) return kFailed;
    return answer(property, value, iequals(link->speed, "unknown") ? kNotAvailable : link->speed);
}

}  // namespace voka
