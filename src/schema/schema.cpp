#include "schema/schema.hpp"

#include "host/debug_level.hpp"
#include "schema/types.hpp"

namespace voka {
namespace {

constexpr Descriptor kRootRows[] = {
    read_only("VOKAServiceVersion", text(5, 32), "0", "The version of the management service."),
    read_only("VOKAHierarchyVersion", text(3, 32), "0", "The version of the layout of the management tree."),
    settable("VOKADebugLevel", one_of("0,1,2,3,4,5,6", 5, 11), "3",
             "This property specifies the VOKADebugLevel. Possible values are 0 - Disabled, 1 - FATAL, 2 - CRITICAL, 3 "
             "- ERROR, 4 - WARNING, 5 - INFORMATION, 6 - DEBUG. By default VOKADebugLevel is 3 - Error. If VOKA or "
             "system is restarted VOKADebugLevel will be the default value.",
             handle_VOKADebugLevel),
    holds(schema::kTarvex),
};

}  // namespace

constinit const Descriptor kRoot = group("ROOT", " ", kRootRows);

}  // namespace voka
