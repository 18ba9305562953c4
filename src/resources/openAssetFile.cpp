#include "resources/openAssetFile.h"

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/UsefulException.h"
#include "common/pelko_format.h"

namespace pelko::resources {

namespace {

// A read stream that owns its descriptor, closed with it.
class DescriptorStream : public std::istream {
public:
    explicit DescriptorStream(int descriptor) : std::istream(nullptr), buffer(descriptor, std::ios::in) {
        rdbuf(&buffer);
    }

private:
    __gnu_cxx::stdio_filebuf<char> buffer;
};

[[noreturn]] void refuseOpen(const std::string& name, const char* why) {
    PELKO_THROW(UsefulException_, _pelko_format("can't open asset '%s': %s", 2, name.c_str(), why));
}

}  // namespace

std::unique_ptr<std::istream> openAssetFile(const std::filesystem::path& path, const std::string& name) {
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) refuseOpen(name, std::strerror(errno));
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        refuseOpen(name, "it is not a regular file");
    }
    // A regular file never blocks; reads go the usual way from here.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<DescriptorStream>(descriptor);
}

}  // namespace pelko::resources
