// The shapes of firmware commands. The catalogue has one row of one of these types for each command.
#pragma once

#include <algorithm>
#include <array>

#include "firmware/mailbox.hpp"

namespace voka {

/// A command whose payload is always `Size` bytes. A record of the wrong size does not compile.
template <std::size_t Size>
struct Command : Opcode {
    /// The answer replaces the request.
    template <Wire Payload>
        requires(sizeof(Payload) == Size)
    Status operator()(const Mailbox& mailbox, Payload& payload) const {
        return VOKA_prepare_mailbox_cmd(mailbox, *this, writable_bytes_of(payload));
    }

    /// For a request and an answer of different layouts. The longer fills the payload; zeros follow a short request.
    template <Wire Request, Wire Answer>
        requires(std::max(sizeof(Request), sizeof(Answer)) == Size)
    Status operator()(const Mailbox& mailbox, const Request& request, Answer& answer) const {
        std::array<u8, Size> payload{};
        store(payload, 0, request);
        const Status status = (*this)(mailbox, payload);
        answer = ByteView(payload).read_padded<Answer>();
        return status;
    }

    /// For a command whose answer says nothing. Zeros follow a short request.
    template <Wire Request>
        requires(sizeof(Request) <= Size)
    Status send(const Mailbox& mailbox, const Request& request) const {
        std::array<u8, Size> answer;
        return (*this)(mailbox, request, answer);
    }

    /// The same, with a request of zeros.
    Status send(const Mailbox& mailbox) const {
        std::array<u8, Size> payload{};
        return VOKA_prepare_mailbox_cmd(mailbox, *this, payload);
    }
};

/// A command whose payload is as long as its caller makes it. The answer replaces the request.
struct VariableCommand : Opcode {
    Status operator()(const Mailbox& mailbox, std::span<u8> payload) const {
        return VOKA_prepare_mailbox_cmd(mailbox, *this, payload);
    }

    template <Wire Payload>
    Status operator()(const Mailbox& mailbox, Payload& payload) const {
        return (*this)(mailbox, std::span<u8>(writable_bytes_of(payload)));
    }
};

/// Sends `payload` and stores the length that the whole answer needs; 1 when no command could carry that much.
Status VOKA_get_mailbox_cmd_size(const Mailbox& mailbox, const Opcode& opcode, std::span<u8> payload,
                                 std::size_t& needed);

/// Asks, with a payload of `Size` bytes, how long a command's whole answer is.
template <std::size_t Size>
struct SizeQuery : Opcode {
    template <Wire Request>
        requires(sizeof(Request) <= Size)
    Status operator()(const Mailbox& mailbox, const Request& request, std::size_t& needed) const {
        Buffer payload = buffer_with(request, Size);
        return VOKA_get_mailbox_cmd_size(mailbox, *this, payload, needed);
    }

    Status operator()(const Mailbox& mailbox, std::size_t& needed) const { return (*this)(mailbox, u8{0}, needed); }
};

}  // namespace voka
