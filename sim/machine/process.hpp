#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace voka::sim {

/// Starts a program found through PATH, with its standard output and errors on `output` if that is
/// not -1. Throws std::system_error if it cannot be run.
pid_t start_program(const std::vector<std::string>& words, int output = -1);

/// Waits for a child. Gives its exit status, or 128 plus the signal that ended it, as a shell does.
int wait_for(pid_t child);

struct ProgramResult {
    int exit_status;
    std::string output;  ///< standard output and errors together
};

/// Runs a program to its end. From a handler of the model, use `configure_network` instead: a
/// stand-in tool would wait for the model for ever.
ProgramResult run_program(const std::vector<std::string>& words);

/// Gives lines such as "link set eth0 up" to the machine's own `ip`. Throws if one fails.
void configure_network(const std::string& lines);

}  // namespace voka::sim
