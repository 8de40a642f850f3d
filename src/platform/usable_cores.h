// How many processors this process may really run on: the CPUs its affinity
// mask allows (taskset, cpusets) and the CPU time its control group's quota
// grants, whichever is smaller.
#pragma once

#include <string_view>

namespace colvaro {

// Looks at the affinity mask and the quotas each time it is called (at least 1).
int UsableCores();

// The whole processors a quota grants, rounded up, or 0 for no limit: `quota`
// and `period` as a control group states them ("max" or a negative quota is
// no limit).
int CoresFromQuota(std::string_view quota, std::string_view period);

}  // namespace colvaro
