#include "bare.hpp"

#include <fcntl.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <semaphore.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

#include "measure.hpp"
#include "sim/machine/files.hpp"
#include "sim/machine/machine.hpp"

namespace voka::bench {
namespace {

constexpr std::string_view kNicSignature = "KELVARINWORKS CORP";
constexpr unsigned long kIscsiRequest = 0x4580;
/// On the file system of the library's log, which it leaves alone.
constexpr char kBareLog[] = "/var/opt/bare.log";

/// The drivers answer in place.
std::uint8_t exchange_buffer[1 << 17];

/// Opened once, and left open.
int nic_socket() {
    static const int socket = sim::checked(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0), "socket");
    return socket;
}

/// Opened once, and left open.
int driver_of(const sim::Request& request) {
    static std::map<std::string, int> devices;
    require(request.route != sim::Route::pci, "every command goes through a driver");
    if (request.route == sim::Route::nic) return nic_socket();

    const std::string node = request.function().device_node();
    if (!devices.contains(node)) devices[node] = sim::checked(open(node.c_str(), O_RDWR | O_CLOEXEC), node);
    return devices[node];
}

sim::Bytes bytes_for_driver(const sim::Request& request) {
    const std::size_t header = request.route == sim::Route::nic ? kNicSignature.size() : 0;
    sim::Image image;
    image.put_text(0, header, kNicSignature);
    image.put_u8(header, request.opcode);
    image.put_u8(header + 1, request.subsystem);
    image.put_u8(header + 2, request.port_number);
    image.put_u8(header + 3, request.domain);
    image.put_u32(header + 4, request.timeout);
    image.put_u32(header + 8, request.payload.size());
    image.put_u8(header + 12, request.version);
    image.put_u16(header + 14, request.pf_number);
    image.put_bytes(header + sim::kHeaderSize, request.payload.bytes());
    return image.bytes();
}

/// The locale is the one that the library gives its tools: loading another would raise the floor.
struct SpawnSettings {
    SpawnSettings() {
        setenv("LC_ALL", "C", 1);
        const int null = sim::checked(open("/dev/null", O_WRONLY | O_CLOEXEC), "/dev/null");
        posix_spawn_file_actions_init(&files);
        for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) posix_spawn_file_actions_adddup2(&files, null, stream);
    }

    posix_spawn_file_actions_t files{};
};

/// The whole file, in as few reads as it takes; the buffer keeps its room from one call to the next.
const std::string& interface_statistics() {
    static std::string statistics;
    char piece[1 << 16];
    const int file = sim::checked(open("/proc/net/dev", O_RDONLY | O_CLOEXEC), "/proc/net/dev");
    statistics.clear();
    for (ssize_t count = 0; (count = read(file, piece, sizeof piece)) > 0;) statistics.append(piece, count);
    close(file);
    return statistics;
}

/// Whatever the driver answers: the loopback interface has no driver to tell.
void ask_driver(int socket, std::string_view interface) {
    ethtool_drvinfo answer{.cmd = ETHTOOL_GDRVINFO};
    ifreq request{};
    interface.copy(request.ifr_name, IFNAMSIZ - 1);
    request.ifr_data = reinterpret_cast<char*>(&answer);
    ioctl(socket, SIOCETHTOOL, &request);
}

/// An entry as long as the library's. Several processes append to a log, so each entry is one write of its own, and
/// carries its time and its process.
void log_entry(pid_t process, std::string_view interface) {
    static const int log = sim::checked(open(kBareLog, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644), kBareLog);
    const std::time_t now = std::time(nullptr);
    char time_text[26] = "";
    ctime_r(&now, time_text);
    char entry[256];
    const int size =
        std::snprintf(entry, sizeof entry, "%.24s,%d,   ERROR:%s:cmd = SIOCETHTOOL ETHTOOL_GDRVINFO %.*s\n", time_text,
                      process, "VOKA_get_interface_names", static_cast<int>(interface.size()), interface.data());
    require(write(log, entry, size) == size, "the log takes an entry");
}

}  // namespace

unsigned pass_over_interfaces() {
    // A socket asks the drivers of its own network, which may be another than at the last pass.
    const int socket = sim::checked(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0), "socket");
    const pid_t process = getpid();
    unsigned interfaces = 0;
    for (std::string_view rest = interface_statistics(); !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        // The two lines of headings have no colon.
        std::string_view name = line.substr(0, line.find(':'));
        if (name.size() == line.size()) continue;
        name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
        ask_driver(socket, name);
        log_entry(process, name);
        ++interfaces;
    }
    close(socket);
    return interfaces;
}

void pass_semaphore(const char* name) {
    sem_t* const semaphore = sem_open(name, O_CREAT, S_IRUSR | S_IWUSR, 1);
    require(semaphore != SEM_FAILED, "the semaphore opens");
    sem_wait(semaphore);
    sem_post(semaphore);
    sem_close(semaphore);
}

BareCommand::BareCommand(const sim::Request& request)
    : descriptor_(driver_of(request)),
      interface_(request.route == sim::Route::nic ? request.function().interface : ""),
      bytes_(bytes_for_driver(request)),
      payload_offset_(bytes_.size() - request.payload.size()),
      payload_size_(request.payload.size()) {
    require(bytes_.size() <= sizeof exchange_buffer, "a command fits the buffer");
}

void BareCommand::keep_only(std::size_t count) {
    bytes_.resize(payload_offset_ + count);
}

std::span<const std::uint8_t> BareCommand::send() const {
    std::ranges::copy(bytes_, exchange_buffer);
    ifreq nic{};
    interface_.copy(nic.ifr_name, IFNAMSIZ - 1);
    nic.ifr_data = reinterpret_cast<char*>(exchange_buffer);
    const int result = interface_.empty() ? ioctl(descriptor_, kIscsiRequest, exchange_buffer)
                                          : ioctl(descriptor_, SIOCDEVPRIVATE, &nic);
    require(result == 0, "the driver takes a replayed command");
    return {exchange_buffer + payload_offset_, payload_size_};
}

void run_bare_tool(const std::vector<std::string>& words) {
    static const SpawnSettings settings;
    const std::string path = sim::kToolDirectory + ("/" + words.front());
    std::vector<char*> arguments(words.size() + 1);
    std::ranges::transform(words, arguments.begin(), [](const auto& word) { return const_cast<char*>(word.c_str()); });

    pid_t tool = 0;
    require(posix_spawn(&tool, path.c_str(), &settings.files, nullptr, arguments.data(), environ) == 0,
            "a replayed tool starts");
    waitpid(tool, nullptr, 0);
}

void Recording::replay() const {
    for (const BareCommand& command : commands) command.send();
    for (const auto& words : tool_runs) run_bare_tool(words);
}

Recording recording_of(const std::function<void()>& work) {
    Recording recording;
    sim::Model& model = sim::model();
    model.on_request = [&](const sim::Request& request) { recording.commands.emplace_back(request); };
    model.on_tool_run = [&](const sim::ToolRun& run) { recording.tool_runs.push_back(run.words); };
    work();
    model.on_request = nullptr;
    model.on_tool_run = nullptr;
    return recording;
}

}  // namespace voka::bench
