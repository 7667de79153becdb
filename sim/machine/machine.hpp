#pragma once

#include <mutex>
#include <string_view>

#include "sim/model/model.hpp"

/// The one simulated host of a process, which the process moves into and never leaves.
namespace voka::sim {

Model& model();

/// Held while the model answers a call. Take it to touch the model while a client is running.
std::unique_lock<std::recursive_mutex> lock_model();

/// Enters the namespaces, sets up the named host, and starts to answer for it: in this process and,
/// through the environment, in the programs that it starts. Throws if it cannot.
void boot(std::string_view host_name);

/// Resets the adapters and forgets the semaphores. Files and interfaces stay.
void reboot();

/// Moves the calling thread into a further network of the host, set up as the first was at boot and with the
/// interfaces that the host shows, and returns a descriptor of it. What is added to one network the other lacks.
int add_network();
/// A descriptor of the calling thread's network.
int current_network();
/// Moves the calling thread into a network that one of the two above returned.
void enter_network(int network);

/// The files outside the host that it needs: the shim and the stand-in tool.
std::vector<std::string> helper_paths();

}  // namespace voka::sim
