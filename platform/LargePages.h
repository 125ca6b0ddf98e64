#pragma once
// Large blocks of memory that are filled at once (a report's hundred
// thousand rows) are asked of the system in large pages where it offers
// them, so that they are not faulted in page by page.
#include <cstddef>

namespace jxc {

// Advises the system for the whole large pages inside [data, data + bytes).
void preferLargePages(void* data, std::size_t bytes);

}  // namespace jxc
