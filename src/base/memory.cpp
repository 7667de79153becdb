#include "base/memory.hpp"

#include <sys/mman.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "voka/voka_api.h"

int voka_counter = 0;

namespace voka {
namespace {

/// Touching a large block for the first time, one small page after another, can take longer than compressing it.
void prefer_huge_pages(void* block, std::size_t size) {
    constexpr std::size_t kHugePage = 2 << 20;
    constexpr std::size_t kMappedApart = 32 << 20;  // advice on a smaller block might stay with the host's heap
    if (size >= kMappedApart && std::align(kHugePage, kHugePage, block, size) != nullptr) {
        madvise(block, size - size % kHugePage, MADV_HUGEPAGE);
    }
}

}  // namespace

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
    if (block == nullptr) {
        voka_dfree(nullptr);
        throw std::bad_alloc();
    }
    prefer_huge_pages(block, size);
    return block;
}

}  // namespace voka
