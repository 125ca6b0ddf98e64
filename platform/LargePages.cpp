/*
 * Trims a block to its whole 2 MiB pages and advises huge pages for them; a failed madvise is
 * ignored.
 */
#include "platform/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace jxc {

void preferLargePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The start rounds up and the end down: a block from 3 to 9 MiB is advised from 4 to 8.
    const std::uintptr_t from = (start + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t to = (start + bytes) & ~(kLarge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace jxc
