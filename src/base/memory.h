#pragma once

namespace zelmina {

// A calculation makes and frees tables of a hundred thousand rows one after another, each column a block of
// megabytes. Left to itself, the allocator gives each such block to the system when it is freed and asks for it
// anew for the next table, and the system clears every page of it again. Called first in main(), this keeps freed
// blocks of up to 32 MiB, and up to 128 MiB of free memory at the top of the heap, for the next table.
void keep_freed_memory_for_reuse();

}  // namespace zelmina
