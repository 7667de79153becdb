#include "sim/channel/message.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace voka::sim {
namespace {

// An abstract name belongs to a network namespace, so simulated hosts cannot hear one another.
constexpr sockaddr_un kAddress{AF_UNIX, "\0voka-sim"};

Message (*own_model)(const Message&) = nullptr;
pid_t model_process = 0;

const sockaddr* address() {
    return reinterpret_cast<const sockaddr*>(&kAddress);
}

void append_number(std::string& bytes, int number) {
    bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
}

bool take_number(std::string_view& bytes, int& number) {
    if (bytes.size() < sizeof number) return false;
    std::memcpy(&number, bytes.data(), sizeof number);
    bytes.remove_prefix(sizeof number);
    return true;
}

std::optional<Message> decode(std::string_view bytes) {
    int call = 0;
    int number = 0;
    int count = 0;
    if (!take_number(bytes, call) || !take_number(bytes, number) || !take_number(bytes, count)) return std::nullopt;

    Message message{static_cast<Call>(call), number};
    for (int length = 0; count > 0; --count) {
        if (!take_number(bytes, length)) return std::nullopt;
        const auto size = static_cast<std::size_t>(length);
        if (size > bytes.size()) return std::nullopt;
        message.fields.emplace_back(bytes.substr(0, size));
        bytes.remove_prefix(size);
    }
    return message;
}

bool connect_to_model(int connection) {
    while (connect(connection, address(), sizeof kAddress) != 0)
        if (errno != EINTR) return false;
    return true;
}

}  // namespace

void send_message(int connection, const Message& message) {
    std::string bytes;
    append_number(bytes, static_cast<int>(message.call));
    append_number(bytes, message.number);
    append_number(bytes, static_cast<int>(message.fields.size()));
    for (const std::string& field : message.fields) {
        append_number(bytes, static_cast<int>(field.size()));
        bytes += field;
    }
    for (std::string_view rest = bytes; !rest.empty();) {
        const ssize_t sent = send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno != EINTR) return;
        if (sent > 0) rest.remove_prefix(static_cast<std::size_t>(sent));
    }
}

std::optional<Message> receive_message(int connection) {
    std::string bytes;
    std::array<char, 4096> block{};
    while (const ssize_t count = read(connection, block.data(), block.size())) {
        if (count < 0 && errno != EINTR) return std::nullopt;
        if (count > 0) bytes.append(block.data(), static_cast<std::size_t>(count));
    }
    return decode(bytes);
}

int listen_for_calls() {
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bind(listener, address(), sizeof kAddress) == 0 && listen(listener, SOMAXCONN) == 0) return listener;
    close(listener);
    return -1;
}

void answer_own_calls(Message (*model)(const Message&)) {
    own_model = model;
    model_process = getpid();
}

std::optional<Message> call_model(Call call, std::vector<std::string> fields) {
    const Message request{call, getpid(), std::move(fields)};
    if (own_model != nullptr && request.number == model_process) return own_model(request);

    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::optional<Message> reply;
    if (connect_to_model(connection)) {
        send_message(connection, request);
        shutdown(connection, SHUT_WR);
        reply = receive_message(connection);
    }
    close(connection);
    return reply;
}

}  // namespace voka::sim
