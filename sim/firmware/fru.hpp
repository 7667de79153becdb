#pragma once

#include <string>

#include "sim/model/host.hpp"
#include "sim/model/image.hpp"

namespace voka::sim {

/// An adapter as a field-replaceable unit.
struct Fru {
    explicit Fru(const Adapter& adapter);

    Image eeprom{2048};
    std::string ffv_name = "12.00.12";
};

}  // namespace voka::sim
