#include "discovery/identity.hpp"

#include "base/text.hpp"

namespace voka {

bool same_adapter(const Identity& function, const Identity& adapter) {
    if (function.bus != adapter.bus) return false;
    if (function.domain && adapter.domain && function.domain != adapter.domain) return false;
    if (!function.serial_number || function.serial_number == kNoSerialNumber || !adapter.serial_number) {
        return function.device == adapter.device;
    }
    return iequals(*function.serial_number, *adapter.serial_number);
}

}  // namespace voka
