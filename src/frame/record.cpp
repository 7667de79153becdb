#include "frame/record.hpp"

#include "host/drivers.hpp"

namespace voka {

voka_global voka_glob;

const char* nic_driver_name() {
    return VOKA_NIC_INBOX_DRIVER_LOADED || VOKA_NIC_LEGACY_DRIVER_LOADED ? kCommonNicDriver : kMakersNicDriver;
}

}  // namespace voka
