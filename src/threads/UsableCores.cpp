/*
 * Counts processors from the calling thread's affinity mask, then bounds worker counts by it.
 */
#include "threads/UsableCores.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace vandrel::threads {

unsigned usableCores()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int count = CPU_COUNT(&mask);
        if (count > 0)
            return unsigned(count);
    }
    // hardware_concurrency() may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned workerCount(unsigned long long jobs, unsigned cap)
{
    const unsigned long long most = std::min<unsigned long long>(usableCores(), std::max(1u, cap));
    // With 2 cores, 5 jobs and cap 8 give 2; 0 jobs still give 1.
    return unsigned(std::max<unsigned long long>(1, std::min(jobs, most)));
}

} // namespace vandrel::threads
