#pragma once

#include <cstdint>

#include "sim/model/command.hpp"
#include "sim/model/mailbox.hpp"

namespace voka::sim {

/// Damages about every second answer: counts, lengths and unterminated text. The same seed and the
/// same commands give the same damage.
class Garbler {
public:
    explicit Garbler(std::uint64_t seed) : state_(seed) {}
    void damage(Request& request);
    /// Now and then cuts the segment of a mailbox answer that carries the header short of the header's words,
    /// under a CRC that fits.
    void damage_segments(std::vector<Words>& segments);

private:
    std::uint64_t next();
    std::size_t below(std::size_t limit) { return next() % limit; }
    std::uint64_t awkward_number(std::size_t size);
    void damage_field(Image& answer);

    std::uint64_t state_;
};

}  // namespace voka::sim
