#pragma once

#include <cstdint>

// Nanoseconds of the monotonic clock; never goes backwards.
int64_t getMonotonicTimeNsec();
