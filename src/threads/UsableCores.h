#pragma once

namespace vandrel::threads {

// How many processors this process may run on: its CPU mask, not the
// machine's count (hardware_concurrency() answers 15 inside a 2-core mask,
// and eight threads on two cores are slower than two).  At least 1.
unsigned usableCores();

// A worker count for `jobs` jobs: no more than the usable cores, `cap` or
// the jobs themselves, and at least 1.
unsigned workerCount(unsigned long long jobs, unsigned cap);

} // namespace vandrel::threads
