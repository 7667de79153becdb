// Counted memory: voka_counter counts voka_dmalloc calls less voka_dfree calls, and so nodes and buffers alive.
#pragma once

#include <cstddef>

namespace voka {

/// A counted block, or null. The count rises either way.
void* voka_dmalloc(std::size_t size) noexcept;
void voka_dfree(void* block) noexcept;

/// A counted block; throws std::bad_alloc when there is none, after giving the failed allocation's count back.
void* allocate_counted(std::size_t size);

/// Objects of a derived class are counted.
struct Counted {
    static void* operator new(std::size_t size) { return allocate_counted(size); }
    static void operator delete(void* block) noexcept { voka_dfree(block); }
};

/// Process-wide state that is never destroyed. A host that loads the library late may stop it from an exit handler,
/// which runs after the library's own static destructors.
template <class T>
union Lasting {
    Lasting() : value() {}
    ~Lasting() {}  // NOLINT(modernize-use-equals-default): the default would be deleted

    T value;
};

template <class T>
struct CountedAllocator {
    using value_type = T;

    CountedAllocator() = default;
    template <class Other>
    explicit CountedAllocator(const CountedAllocator<Other>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(allocate_counted(count * sizeof(T))); }
    void deallocate(T* block, std::size_t) noexcept { voka_dfree(block); }
    bool operator==(const CountedAllocator&) const = default;
};

}  // namespace voka
