/*
 * Holds the one host record behind voka_glob, and derives the NIC module's name from the detection
 * flags.
 */
#include "frame/record.hpp"

#include "base/memory.hpp"
#include "host/drivers.hpp"

namespace voka {
namespace {

Lasting<voka_global> host_record;

}  // namespace

voka_global& voka_glob = host_record.value;

const char* nic_driver_name() {
    return VOKA_NIC_INBOX_DRIVER_LOADED || VOKA_NIC_LEGACY_DRIVER_LOADED ? kCommonNicDriver : kMakersNicDriver;
}

}  // namespace voka
