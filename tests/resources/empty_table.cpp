// A table with no entries, in place of the generated one.
#include "resources/EmbeddedResource.h"

extern "C" {
const int32_t EmbeddedResource_table_count = 0;
// Never read: a count of zero says so.
const EmbeddedResource EmbeddedResource_table[1] = {{"never-read", "", 0}};
}
