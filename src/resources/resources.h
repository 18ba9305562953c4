#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>

namespace pelko::resources {

// One embedded asset: its name, its size and a factory of fresh, independent
// input streams over its bytes (read in place, never copied).
class Resource {
public:
    using StreamFactory = std::function<std::unique_ptr<std::istream>()>;

    Resource(const std::string& name, uint64_t size, StreamFactory openStream);

    std::string name;
    uint64_t size;
    StreamFactory openStream;
};

// Creates the registry and registers every entry of the embedded table.
// Called once, first thing in main; a second call throws.
void init();

// The step of init that registers the table's entries.
void loadEmbeddedresources();

// The resource registered under exactly this name (case-sensitive, no leading
// '/'); the reference stays valid until the process exits.
const Resource& getResource(const std::string& name);

// Whether a resource is registered under exactly this name.
bool hasResource(const std::string& name);

// 1023, 1.5K, 3.5M, 1G: three significant digits, no space before the unit.
std::string formatSizeHumanReadable(uint64_t size);

}  // namespace pelko::resources
