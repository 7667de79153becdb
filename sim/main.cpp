// voka-sim: runs a program on a simulated host.

#include <getopt.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "sim/machine/files.hpp"
#include "sim/machine/machine.hpp"
#include "sim/machine/process.hpp"

namespace voka::sim {
namespace {

constexpr const char* kUsage =
    R"(Usage: voka-sim [OPTION]... -- COMMAND...
Runs COMMAND on a simulated host and returns its exit status.

  --host NAME     full (the default), vx2, vx3, pellion, zephrin, ryn, inbox,
                  open-iscsi, vm, largest or empty
  --trace FILE    write a line for each firmware command:
                  SUBSYSTEM:OPCODE vVERSION ROUTE PAYLOAD
  --fail SUBSYSTEM:OPCODE=STATUS[:ADDITIONAL]
                  make the firmware refuse a command; may be repeated
  --garble SEED   damage the firmware's answers, reproducibly
  --help          show this text
)";

// The exit statuses of env(1) and its kind.
constexpr int kOwnFailure = 125;
constexpr int kCannotRun = 126;
constexpr int kNotFound = 127;

constexpr option kOptions[] = {
    {"host", required_argument, nullptr, 'H'}, {"trace", required_argument, nullptr, 't'},
    {"fail", required_argument, nullptr, 'f'}, {"garble", required_argument, nullptr, 'g'},
    {"help", no_argument, nullptr, 'h'},       {},
};

std::atomic<pid_t> command_process;

/// Takes the text up to the separator, and the separator, and gives the decimal number in it.
template <typename Number>
Number take_number(std::string_view& text, char separator) {
    const std::string_view digits = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(text.size(), digits.size() + 1));
    Number number = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number);
    if (error != std::errc{} || end != digits.end())
        throw std::invalid_argument("\"" + std::string(digits) + "\" is not a number that fits here; see --help");
    return number;
}

void add_failure(std::string_view text) {
    const unsigned subsystem = take_number<std::uint8_t>(text, ':');
    const unsigned opcode = take_number<std::uint8_t>(text, '=');
    const unsigned status = take_number<std::uint8_t>(text, ':');
    const unsigned additional = text.empty() ? 0 : take_number<std::uint16_t>(text, '\0');
    model().fail(status, additional).where(is_command(subsystem, opcode));
}

void garble(std::string_view seed) {
    model().garble(take_number<std::uint64_t>(seed, '\0'));
}

void trace_into(const char* path) {
    FILE* const file = std::fopen(path, "we");
    checked(file != nullptr ? 0 : -1, path);
    model().on_request = [file](const Request& request) {
        constexpr std::array kRoutes{"nic", "iscsi", "pci"};
        std::fprintf(file, "%u:%u v%u %s %s\n", request.subsystem, request.opcode, request.version,
                     kRoutes.at(static_cast<std::size_t>(request.route)), request.payload.hex().c_str());
        std::fflush(file);
    };
}

void complain(const std::string& message) {
    std::fprintf(stderr, "voka-sim: %s\n", message.c_str());
}

int run_command(const std::vector<std::string>& words) {
    try {
        command_process = start_program(words);
    } catch (const std::system_error& error) {
        complain(error.what());
        return error.code() == std::errc::no_such_file_or_directory ? kNotFound : kCannotRun;
    }
    // The host must last as long as the command, so the command decides what a signal means.
    for (const int number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM})
        std::signal(number, [](int received) { kill(command_process, received); });
    return wait_for(command_process);
}

int run(int count, char** arguments) {
    std::string host_name = "full";
    for (int found = 0; (found = getopt_long(count, arguments, "+h", kOptions, nullptr)) != -1;) {
        switch (found) {
        case 'H': host_name = optarg; break;
        case 't': trace_into(optarg); break;
        case 'f': add_failure(optarg); break;
        case 'g': garble(optarg); break;
        case 'h': std::fputs(kUsage, stdout); return 0;
        default: std::fputs(kUsage, stderr); return kOwnFailure;
        }
    }
    if (optind == count) throw std::invalid_argument("no command given; see --help");

    model().on_violation = complain;
    boot(host_name);
    return run_command({arguments + optind, arguments + count});
}

}  // namespace
}  // namespace voka::sim

int main(int count, char** arguments) {
    try {
        return voka::sim::run(count, arguments);
    } catch (const std::exception& error) {
        voka::sim::complain(error.what());
        return voka::sim::kOwnFailure;
    }
}
