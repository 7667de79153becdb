#pragma once

#include <initializer_list>
#include <vector>

namespace voka::sim {

/// A constant of this type adds its rows to the simulator when the program starts, so that an area
/// is one file and no list names them all.
template <typename Row>
struct Registry {
    Registry(std::initializer_list<Row> added) { rows().insert(rows().end(), added); }

    static std::vector<Row>& rows() {
        static std::vector<Row> all;
        return all;
    }
};

}  // namespace voka::sim
