/*
 * Joins the clock's seconds and nanoseconds into one count: 2 s and 5 ns give 2000000005.
 */
#include "common/time.h"

#include <ctime>

#include "common/UsefulException.h"

int64_t getMonotonicTimeNsec() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        PELKO_THROW(UsefulException_, "clock_gettime(CLOCK_MONOTONIC) error");
    return static_cast<int64_t>(static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec));
}
