// A table with a name given twice, in place of the generated one.
#include "resources/EmbeddedResource.h"

namespace {
const char first[] = "first";
const char second[] = "second";
const char third[] = "third!";
}  // namespace

extern "C" {
const int32_t EmbeddedResource_table_count = 4;
const EmbeddedResource EmbeddedResource_table[] = {
    {"a.txt", first, 5},
    {"b.txt", second, 6},
    {"a.txt", third, 6},
    {"c.txt", third, 6},
};
}
