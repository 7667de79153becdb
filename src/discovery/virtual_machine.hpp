// Noticing that the library runs in a virtual machine, on SR-IOV virtual functions.
#pragma once

#include "frame/function.hpp"

namespace voka {

/// Sets vm_flag when this NIC function is a virtual one. Those of a VX2 or a Ryn cannot be told.
void VOKA_check_for_vm(const Function& nic);

}  // namespace voka
