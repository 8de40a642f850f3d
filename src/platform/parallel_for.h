// Running independent pieces of work on the machine's cores.
#pragma once

#include <cstddef>
#include <functional>

namespace colvaro {

// Calls work(i) for every i in [0, count), on up to `maxThreads` threads (0:
// one a core), and returns when all are done. The calls must not depend on one
// another and must not throw.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, unsigned maxThreads = 0);

}  // namespace colvaro
