#include "sim/machine/machine.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "sim/machine/files.hpp"
#include "sim/machine/namespaces.hpp"
#include "sim/machine/process.hpp"
#include "sim/machine/publish.hpp"

namespace voka::sim {
namespace {

std::recursive_mutex model_mutex;
std::atomic<bool> serving;

Message answer_call(const Message& call) {
    const auto lock = lock_model();
    return model().answer(call);
}

// Everything but the wait happens under the lock, which fork() takes too: a child then inherits
// neither a connection nor an allocator that this thread was in the middle of using.
[[noreturn]] void serve(int listener) {
    serving = true;
    serving.notify_one();
    for (pollfd waiting{listener, POLLIN, 0};; poll(&waiting, 1, -1)) {
        if (waiting.revents == 0) continue;
        const auto lock = lock_model();
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        if (const auto call = receive_message(connection)) send_message(connection, model().answer(*call));
        close(connection);
    }
}

/// The model's clients find it by a name that each network holds apart.
void serve_this_network() {
    const int listener = checked(listen_for_calls(), "listen for the model's clients");
    // Signals are for the client's thread; the new one inherits a mask that blocks them all.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread(serve, listener).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    serving.wait(false);
}

void start_serving() {
    answer_own_calls(answer_call);
    pthread_atfork([] { model_mutex.lock(); }, [] { model_mutex.unlock(); }, [] { std::construct_at(&model_mutex); });
    serve_this_network();
}

void prepend_to_variable(const char* name, std::string value) {
    if (const char* const old = std::getenv(name)) value.append(":").append(old);
    setenv(name, value.c_str(), 1);
}

void install_helpers() {
    for (const std::string& path : helper_paths())
        if (!file_exists(path)) throw std::runtime_error(path + " has not been built");
    make_link(kShimPath, VOKA_SIM_SHIM);
    for (const std::string& name : tool_names()) make_link(kToolDirectory + ("/" + name), VOKA_SIM_TOOL);

    if (std::getenv("PATH") == nullptr) setenv("PATH", "/usr/bin:/bin", 1);
    prepend_to_variable("PATH", kToolDirectory);
    prepend_to_variable("LD_PRELOAD", kShimPath);
    // AddressSanitizer would otherwise refuse to be loaded after the shim.
    prepend_to_variable("ASAN_OPTIONS", "verify_asan_link_order=0");
}

void prepare_network() {
    // No link-local addresses: an interface has the addresses that it is given, and no others.
    const std::string address_mode = "/proc/sys/net/ipv6/conf/default/addr_gen_mode";
    if (access(address_mode.c_str(), W_OK) == 0) write_file(address_mode, "1");
    configure_network("link set dev lo up\n");
}

void prepare_kernel() {
    for (const char* directory : {"/sys/bus/pci/devices", "/sys/class/net", "/sys/class/scsi_host"})
        make_directories(directory);
    write_file(kScsiListPath, "Attached devices:\n");
    prepare_network();
}

}  // namespace

Model& model() {
    // Never destroyed: the serving thread outlives main().
    static auto* const instance = new Model;
    return *instance;
}

std::unique_lock<std::recursive_mutex> lock_model() {
    return std::unique_lock(model_mutex);
}

int add_network() {
    checked(unshare(CLONE_NEWNET), "unshare the network");
    prepare_network();
    configure_network(interfaces_shown(model().host));
    serve_this_network();
    return current_network();
}

int current_network() {
    return checked(open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC), "open the network");
}

void enter_network(int network) {
    checked(setns(network, CLONE_NEWNET), "enter a network");
}

void boot(std::string_view host_name) {
    Host& host = model().host;
    if (!host.name.empty()) throw std::logic_error("a process can boot only one simulated host");
    describe_host(host, host_name);
    enter_namespaces();
    prepare_kernel();
    publish(host);
    for (const BootHook& hook : OnBoot::rows()) hook.run(host);
    install_helpers();
    start_serving();
}

void reboot() {
    const auto lock = lock_model();
    remove_path("/dev/shm");
    make_directories("/dev/shm");
    for (Adapter& adapter : model().host.adapters) {
        adapter.firmware_version = adapter.flash_version;
        for (const RebootHook& hook : OnReboot::rows()) hook.run(adapter);
    }
    publish(model().host);
}

std::vector<std::string> helper_paths() {
    return {VOKA_SIM_SHIM, VOKA_SIM_TOOL};
}

}  // namespace voka::sim
