// The group types that have a source file of their own.
#pragma once

#include "tree/descriptor.hpp"

namespace voka::schema {

extern const Descriptor kTarvex;
extern const Descriptor kPortDiscoveryAndConfiguration;
extern const Descriptor kNicPhysicalHba;
extern const Descriptor kIscsiPhysicalHba;
extern const Descriptor kLogicalHba;
extern const Descriptor kTarget;
extern const Descriptor kSession;

}  // namespace voka::schema
