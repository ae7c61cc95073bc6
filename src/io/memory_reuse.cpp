#include "io/memory_reuse.h"

#include <malloc.h>

namespace tabiro {

void KeepFreedMemoryForReuse() {
    // Blocks up to 256 MB come from the heap, and up to 512 MB freed at its top stay with the
    // process for the next command.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
}

}  // namespace tabiro
