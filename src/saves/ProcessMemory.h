#pragma once

namespace vandrel::saves {

// Keeps memory the program frees for its next use instead of handing it back
// to the system at once.  Opening a save reads, decodes and lists files of a
// few hundred kilobytes and frees them again; handed back each time, every
// page of them has to be faulted in anew on the next open or change, which
// costs more than the reading itself.  Call it once, first thing in main.
void keepFreedMemoryForReuse();

} // namespace vandrel::saves
