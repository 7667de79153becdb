// Bit arrays and comma-separated lists, for clients.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "api/boundary.hpp"
#include "base/memory.hpp"
#include "base/status.hpp"
#include "base/text.hpp"
#include "voka/voka_api.h"

using namespace voka;

namespace {

enum Comparison { kExactly = 0, kInAnyCase = 1 };

// A missing array has no bits: every helper then gives its failure value.
constexpr bool is_bit(const unsigned char* b, int max, int n) {
    return b != nullptr && n >= 0 && n < max;
}

constexpr unsigned char value_of_bit(int n) {
    return static_cast<unsigned char>(1U << n % CHAR_BIT);
}

int first_bit(const unsigned char* b, int max, int state) {
    if (b == nullptr) return -1;
    for (int n = 0; n < max; ++n) {
        if ((b[n / CHAR_BIT] >> n % CHAR_BIT & 1) == state) return n;
    }
    return -1;
}

}  // namespace

unsigned char* alloc_bitfield(int n) {
    if (n <= 0) return nullptr;
    const std::size_t size = (static_cast<std::size_t>(n) + CHAR_BIT - 1) / CHAR_BIT;
    void* block = voka_dmalloc(size);
    return block != nullptr ? static_cast<unsigned char*>(std::memset(block, 0, size)) : nullptr;
}

void free_bitfield(unsigned char* b) {
    if (b != nullptr) voka_dfree(b);
}

int is_set(const unsigned char* b, int max, int n) {
    return is_bit(b, max, n) ? b[n / CHAR_BIT] & value_of_bit(n) : -1;
}

int get_first_one(const unsigned char* b, int max) {
    return first_bit(b, max, 1);
}

int get_first_zero(const unsigned char* b, int max) {
    return first_bit(b, max, 0);
}

int set_bit(unsigned char* b, int max, int n) {
    if (!is_bit(b, max, n)) return -1;
    b[n / CHAR_BIT] |= value_of_bit(n);
    return 0;
}

int clear_bit(unsigned char* b, int max, int n) {
    if (!is_bit(b, max, n)) return -1;
    b[n / CHAR_BIT] &= ~value_of_bit(n);
    return 0;
}

// A list and an item are values of VOKA_VALUE_SIZE bytes: one without a terminator there is none.
char* voka_internal_list_search(char* list, const char* val, int flag) {
    const auto items = list != nullptr ? text_in(list) : std::nullopt;
    const auto wanted = val != nullptr ? text_in(val) : std::nullopt;
    if (!items || !wanted) return nullptr;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(items->find(',', start), items->size());
        const std::string_view item = std::string_view(*items).substr(start, end - start);
        if ((flag == kExactly && item == *wanted) || (flag == kInAnyCase && iequals(item, *wanted))) {
            return list + start;
        }
        if (end == items->size()) return nullptr;
        start = end + 1;
    }
}

VOKA_status_t voka_internal_list_del(char* list, const char* val, int flag) {
    char* begin = voka_internal_list_search(list, val, flag);
    if (begin == nullptr) return kFailed;

    // One comma goes with the item: the one before it, or for the first item the one after.
    const char* end = begin + std::strlen(val);
    if (begin != list) {
        --begin;
    } else if (*end == ',') {
        ++end;
    }
    std::memmove(begin, end, std::strlen(end) + 1);
    return kSuccess;
}

VOKA_status_t voka_internal_list_add(char* list, const char* val, int flag) {
    const auto items = list != nullptr ? text_in(list) : std::nullopt;
    const auto item = val != nullptr ? text_in(val) : std::nullopt;
    if (!items || !item || voka_internal_list_search(list, val, flag) != nullptr) return kFailed;
    std::size_t length = items->size();
    const std::size_t item_size = item->size() + 1;
    if (length + 1 + item_size > VOKA_VALUE_SIZE) return kFailed;

    if (length > 0) list[length++] = ',';
    std::memcpy(list + length, val, item_size);
    return kSuccess;
}
