#include "frame/record.hpp"

namespace voka {

voka_global voka_glob;

}  // namespace voka
