/*
 * Keeps the registry that maps an asset's name to its Resource, filled from the table of embedded
 * entries. init allocates the map and then has loadEmbeddedresources fill it; before that
 * getResource throws, while hasResource just answers false. No stream is opened during
 * registration: a caller gets one by calling the resource's openStream.
 */
#include "resources/resources.h"

#include <sstream>
#include <unordered_map>
#include <utility>

#include "common/UsefulException.h"
#include "common/log.h"
#include "common/pelko_format.h"
#include "common/visibleNul.h"
#include "resources/EmbeddedResource.h"
#include "resources/MemoryStream.h"

namespace pelko::resources {

namespace {

// Created by init and never destroyed: resources stay reachable for the whole
// run, whatever the order in which other statics go at exit.
std::unordered_map<std::string, Resource>* _resourceMap = nullptr;

}  // namespace

Resource::Resource(const std::string& name, uint64_t size, StreamFactory openStream)
    : name(name), size(size), openStream(std::move(openStream)) {}

void init() {
    if (_resourceMap != nullptr) {
        PELKO_THROW(UsefulException_, "resource has been initialized already");
    }
    // The map has to exist before the next call, which throws on a null one.
    _resourceMap = new std::unordered_map<std::string, Resource>();
    loadEmbeddedresources();
    logLine("initialized resource loader");
}

void loadEmbeddedresources() {
    if (_resourceMap == nullptr) {
        PELKO_THROW(UsefulException_, "can't load resources before the resource loader is initialized");
    }
    for (int32_t i = 0; i < EmbeddedResource_table_count; ++i) {
        const EmbeddedResource entry = EmbeddedResource_table[i];
        logLine(_pelko_format("loading resource '%s' %s", 2, entry.name,
                              formatSizeHumanReadable(entry.size).c_str()));
        // The factory keeps the entry's three words; the bytes stay where the
        // executable has them.
        Resource resource(entry.name, entry.size, [entry]() -> std::unique_ptr<std::istream> {
            return std::make_unique<MemoryStreamRead>(entry.data, static_cast<size_t>(entry.size));
        });
        // emplace leaves an existing entry alone and reports false, so a name that occurs twice in
        // the table stops the load instead of silently hiding one of the two.
        if (!_resourceMap->emplace(entry.name, std::move(resource)).second) {
            PELKO_THROW(UsefulException_, _pelko_format("can't load duplicate resource '%s'", 1, entry.name));
        }
    }
}

const Resource& getResource(const std::string& name) {
    if (_resourceMap == nullptr) {
        PELKO_THROW(UsefulException_,
                    _pelko_format("can't get resource '%s' before the resource loader is initialized", 1,
                                  withVisibleNul(name).c_str()));
    }
    const auto found = _resourceMap->find(name);
    if (found == _resourceMap->end()) {
        PELKO_THROW(UsefulException_, _pelko_format("can't find resource '%s'", 1, withVisibleNul(name).c_str()));
    }
    // Elements of an unordered_map stay in place when it rehashes, and nothing here erases one, so
    // the reference holds.
    return found->second;
}

bool hasResource(const std::string& name) {
    return _resourceMap != nullptr && _resourceMap->find(name) != _resourceMap->end();
}

// Picks the unit by powers of 1024, then prints the quotient without trailing zeros: 1536 * (1 /
// 1024) gives 1.5K.
std::string formatSizeHumanReadable(uint64_t size) {
    constexpr float per_unit = 1.0f / 1024.0f;
    std::ostringstream out;
    out.precision(3);
    if (size <= 1023) {
        out << size;
    } else if (size < (uint64_t{1} << 20)) {
        out << static_cast<double>(static_cast<float>(size) * per_unit) << 'K';
    } else if (size < (uint64_t{1} << 30)) {
        // Shifting to whole KiB first lets the same factor serve again: 3670016 becomes 3584, then
        // 3.5M.
        out << static_cast<double>(static_cast<float>(size >> 10) * per_unit) << 'M';
    } else {
        out << static_cast<double>(static_cast<float>(size >> 20) * per_unit) << 'G';
    }
    return out.str();
}

}  // namespace pelko::resources
