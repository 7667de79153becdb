#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>

/// The adapter's side of the handshake on the two mailbox registers in configuration space. It runs
/// inside the client, since a command takes thousands of register accesses; the model sees whole
/// frames, and who holds the mailbox.
namespace voka::sim::shim {

/// Takes a write to a configuration file. False if it is not for the mailbox.
bool write_registers(int descriptor, off_t offset, std::span<const std::uint8_t> bytes);

/// Lays the live registers over what was read from a configuration file.
void read_registers(int descriptor, off_t offset, std::span<std::uint8_t> bytes);

}  // namespace voka::sim::shim
