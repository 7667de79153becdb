// Starts and stops the library, then as many times again as its argument says. Prints the tree's nodes, the heap
// bytes that the first start took, the bytes gained since the first stop, and the median seconds of a later start.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "voka/voka_api.h"

namespace {

/// With the allocator's own headers and padding, and the blocks that it maps singly.
long heap_in_use() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>(heap.uordblks + heap.hblkhd);
}

/// The tags of a new tree have no gaps.
int count_nodes() {
    node_tag_t tag = VOKA_ROOT_TAG + 1;
    for (node_tag_t parent = 0; VOKA_get_parent_tag(tag, &parent) == VOKA_STATUS_SUCCESS;) ++tag;
    return tag;
}

double timed_start() {
    const auto begin = std::chrono::steady_clock::now();
    if (VOKA_init() != VOKA_STATUS_SUCCESS) {
        std::puts("the library did not start");
        std::exit(EXIT_FAILURE);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

}  // namespace

int main(int count, char** arguments) {
    std::vector<double> starts(count == 2 ? std::max(1, std::atoi(arguments[1])) : 1);

    const long at_first = heap_in_use();
    timed_start();
    const long taken = heap_in_use() - at_first;
    const int nodes = count_nodes();
    VOKA_exit();

    const long after_first_stop = heap_in_use();
    for (double& seconds : starts) {
        seconds = timed_start();
        VOKA_exit();
    }
    const long gained = heap_in_use() - after_first_stop;

    std::ranges::sort(starts);
    std::printf("%d %ld %ld %f\n", nodes, taken, gained, starts[starts.size() / 2]);
}
