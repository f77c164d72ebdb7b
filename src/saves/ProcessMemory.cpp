#include "saves/ProcessMemory.h"

#include <malloc.h>

namespace vandrel::saves {

void keepFreedMemoryForReuse()
{
    // Blocks up to this size come from the heap, which keeps them, rather
    // than from a mapping of their own that is unmapped on free; real saves
    // are well under a megabyte.
    constexpr int LargestFromHeap = 16 << 20;
    // Freed memory at the top of the heap is returned only past this much.
    constexpr int KeptAtTop = 64 << 20;
    ::mallopt(M_MMAP_THRESHOLD, LargestFromHeap);
    ::mallopt(M_TRIM_THRESHOLD, KeptAtTop);
}

} // namespace vandrel::saves
