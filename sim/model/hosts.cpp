// The hosts that can be asked for by name.

#include <stdexcept>

#include "sim/model/host.hpp"

namespace voka::sim {
namespace {

/// Adds a two-port adapter with one function on each port for every letter: N for NIC, I for iSCSI.
Adapter& add(Host& host, Chip chip, std::string_view layout) {
    Adapter& adapter = host.add_adapter(chip);
    for (const char letter : layout)
        for (const Port& port : adapter.ports)
            adapter.add_function(letter == 'N' ? Protocol::nic : Protocol::iscsi, port.number);
    return adapter;
}

template <Chip chip>
void single(Host& host) {
    add(host, chip, "NI");
}

/// Functions 2 and 3 make the personality, and on this chip only NIC and FCoE are legal there.
void pellion(Host& host) {
    add(host, Chip::pellion, "NNI");
}

void zephrin(Host& host) {
    Adapter& adapter = add(host, Chip::zephrin, "NINN");
    adapter.nic(0).set_virtual_functions(2);
    adapter.nic(1).set_virtual_functions(1);
}

void full(Host& host) {
    zephrin(host);
    add(host, Chip::vx3, "NI");
    add(host, Chip::vx2, "N");
}

void inbox(Host& host) {
    zephrin(host);
    host.nic_driver = NicDriver::inbox;
    host.iscsi_driver = IscsiDriver::inbox;
}

void open_iscsi(Host& host) {
    zephrin(host);
    host.iscsi_driver = IscsiDriver::open_iscsi;
}

void virtual_machine(Host& host) {
    for (Function& function : add(host, Chip::zephrin, "N").functions) function.is_virtual = true;
    host.iscsi_driver = IscsiDriver::none;
}

void largest(Host& host) {
    constexpr unsigned kAdapters = 16;
    while (host.adapters.size() < kAdapters) add(host, Chip::zephrin, "NINNN");
}

void empty(Host& host) {
    host.nic_driver = NicDriver::none;
    host.iscsi_driver = IscsiDriver::none;
}

constexpr struct {
    std::string_view name;
    void (*describe)(Host&);
} kHosts[] = {
    {"full", full},          {"vx2", single<Chip::vx2>}, {"vx3", single<Chip::vx3>}, {"pellion", pellion},
    {"zephrin", zephrin},    {"ryn", single<Chip::ryn>}, {"inbox", inbox},           {"open-iscsi", open_iscsi},
    {"vm", virtual_machine}, {"largest", largest},       {"empty", empty},
};

}  // namespace

void describe_host(Host& host, std::string_view name) {
    host.name = name;
    std::string names;
    for (const auto& known : kHosts) {
        if (known.name == name) return known.describe(host);
        names.append(" ").append(known.name);
    }
    throw std::invalid_argument("there is no host \"" + host.name + "\"; choose from:" + names);
}

}  // namespace voka::sim
