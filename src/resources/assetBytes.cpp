/*
 * Copies a whole asset from its stream into a vector sized beforehand from the resource's recorded
 * size.
 */
#include "resources/assetBytes.h"

#include <istream>
#include <memory>

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "resources/assets.h"

namespace pelko::resources {

std::vector<unsigned char> readAssetBytes(const std::string& name) {
    const Resource& resource = findAsset(name);
    std::vector<unsigned char> bytes(static_cast<size_t>(resource.size));
    const std::unique_ptr<std::istream> stream = resource.openStream();
    // A stream that ends before that size sets failbit, so a short read throws instead of
    // returning partly filled bytes.
    if (!stream->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        PELKO_THROW(UsefulException_, _pelko_format("can't read resource '%s'", 1, name.c_str()));
    return bytes;
}

}  // namespace pelko::resources
