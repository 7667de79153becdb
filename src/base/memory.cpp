#include "base/memory.hpp"

#include <cstdlib>
#include <new>

#include "voka/voka_api.h"

int voka_counter = 0;

namespace voka {

void* voka_dmalloc(std::size_t size) noexcept {
    ++voka_counter;
    return std::malloc(size);
}

void voka_dfree(void* block) noexcept {
    --voka_counter;
    std::free(block);
}

void* allocate_counted(std::size_t size) {
    void* block = voka_dmalloc(size);
    if (block != nullptr) return block;
    voka_dfree(nullptr);
    throw std::bad_alloc();
}

}  // namespace voka
