#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "sim/model/image.hpp"

/// The framing of the mailbox in configuration space. The handshake is the shim's.
namespace voka::sim {

using Words = std::vector<std::uint32_t>;

/// How the adapters play their side.
struct MailboxBehaviour {
    enum class AfterFirstWord { listens, sends, falls_silent };

    bool clear_to_send = true;                                  ///< false: the adapter never accepts a request
    AfterFirstWord after_first_word = AfterFirstWord::listens;  ///< how it treats the rest of a request
    std::size_t segment_words = 64;                             ///< the most data words in a segment of an answer
    /// Edits the segments (length, offset, data..., CRC) before they are sent.
    std::function<void(std::vector<Words>&)> edit_segments;
};

std::uint32_t mailbox_crc(std::span<const std::uint32_t> words);

struct Frame {
    unsigned routing_id;  ///< device number times 8, plus function number
    Image command;
};

/// Throws std::out_of_range, saying why, for a malformed frame.
Frame unpack_frame(const Image& words);

/// The words that carry an answer (header and payload) to the host.
Image pack_answer(Image answer, const MailboxBehaviour& behaviour);

}  // namespace voka::sim
