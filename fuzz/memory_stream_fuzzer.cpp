// MemoryStreamRead under random sequences of reads, seeks, put-backs and
// state resets, each checked against StreamModel: the bytes delivered, the
// count, the flags and the read position after every step. The content sits
// in a heap block of exactly its size, so any access past either end is
// caught by AddressSanitizer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "StreamModel.h"
#include "resources/MemoryStream.h"

namespace {

using pelko::resources::MemoryStreamRead;

using fuzz::expectEqual;
using fuzz::fail;
using fuzz::pickOffset;

// A request count: mostly around the bytes left, sometimes far beyond.
int64_t pickCount(FuzzedDataProvider& input, int64_t size) {
    if (input.ConsumeIntegralInRange(0, 7) == 0) return std::numeric_limits<std::streamsize>::max();
    return input.ConsumeIntegralInRange<int64_t>(0, size + 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::vector<char> bytes = input.ConsumeBytes<char>(input.ConsumeIntegralInRange<size_t>(0, 300));
    const auto length = static_cast<int64_t>(bytes.size());
    auto content = std::make_unique<char[]>(bytes.size());
    if (!bytes.empty()) std::memcpy(content.get(), bytes.data(), bytes.size());

    MemoryStreamRead stream(content.get(), bytes.size());
    fuzz::StreamModel model{.size = length};

    for (int step = 0; input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 8)) {
            case 0: {
                const int64_t n = pickCount(input, length);
                // Exactly as large as what may arrive: anything more written
                // is an overflow.
                const int64_t expected = model.read(n);
                auto target = std::make_unique<char[]>(static_cast<size_t>(std::min(n, length)));
                stream.read(target.get(), n);
                expectEqual("read's count", stream.gcount(), expected, step);
                if (std::memcmp(target.get(), content.get() + model.position - expected, expected) != 0)
                    fail("read's bytes", 0, 1, step);
                break;
            }
            case 1: {
                const int64_t at = model.get();
                const int got = stream.get();
                expectEqual("get", got, at < 0 ? -1 : static_cast<unsigned char>(content[at]), step);
                break;
            }
            case 2: {
                const int64_t at = model.peek();
                const int got = stream.peek();
                expectEqual("peek", got, at < 0 ? -1 : static_cast<unsigned char>(content[at]), step);
                break;
            }
            case 3:
                model.unget();
                stream.unget();
                break;
            case 4: {
                const int64_t n = pickCount(input, length);
                const int64_t expected = model.readsome(n);
                auto target = std::make_unique<char[]>(static_cast<size_t>(std::min(n, length)));
                expectEqual("readsome", stream.readsome(target.get(), n), expected, step);
                if (std::memcmp(target.get(), content.get() + model.position - expected, expected) != 0)
                    fail("readsome's bytes", 0, 1, step);
                break;
            }
            case 5: {
                static constexpr std::ios_base::seekdir dirs[] = {std::ios_base::beg, std::ios_base::cur,
                                                                  std::ios_base::end};
                const auto dir = input.PickValueInArray(dirs);
                const int64_t offset = pickOffset(input, length);
                model.seek(offset, dir);
                stream.seekg(offset, dir);
                break;
            }
            case 6:
                model.seekPosition();
                stream.seekg(std::streampos(pickOffset(input, length)));
                break;
            case 7:
                expectEqual("tellg", stream.tellg(), model.tell(), step);
                break;
            default:
                model.clear();
                stream.clear();
                break;
        }
        expectEqual("eof flag", stream.eof(), model.eof, step);
        expectEqual("fail flag", (stream.rdstate() & std::ios_base::failbit) != 0, model.fail, step);
        expectEqual("bad flag", stream.bad(), model.bad, step);
        expectEqual("gcount", stream.gcount(), model.gcount, step);
        // Asked of the buffer itself, which leaves the stream's flags alone.
        expectEqual("position", stream.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in),
                    model.position, step);
    }
    return 0;
}
