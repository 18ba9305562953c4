// The SDL_RWops adapter over a MemoryStreamRead, driven through SDL's own
// calls (SDL_RWread, SDL_RWwrite, SDL_RWseek, SDL_RWtell, SDL_RWsize,
// SDL_RWclose) in random sequences and checked against StreamModel after
// every call: the objects delivered, the positions reported, -1 for every
// failed seek, nothing ever written, and the stream's flags, which every
// seek clears before it moves.
#include <SDL.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "StreamModel.h"
#include "resources/MemoryStream.h"
#include "resources/SDLStreamAdapter.h"

namespace {

using pelko::resources::MemoryStreamRead;

using fuzz::expectEqual;
using fuzz::fail;
using fuzz::pickOffset;

// Bytes a read of `count` objects of `object_size` asks the stream for: the
// product, or as many whole objects as a stream read can take.
int64_t requestedBytes(size_t object_size, size_t count) {
    constexpr auto most = static_cast<size_t>(std::numeric_limits<std::streamsize>::max());
    if (count > most / object_size) count = most / object_size;
    return static_cast<int64_t>(object_size * count);
}

// Every seek of the adapter, SDL_RWtell's included, starts afresh.
void seekAfresh(fuzz::StreamModel& model) { model.eof = model.fail = false; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::vector<char> bytes = input.ConsumeBytes<char>(input.ConsumeIntegralInRange<size_t>(0, 300));
    const auto length = static_cast<int64_t>(bytes.size());
    auto content = std::make_unique<char[]>(bytes.size());
    if (!bytes.empty()) std::memcpy(content.get(), bytes.data(), bytes.size());

    MemoryStreamRead stream(content.get(), bytes.size());
    fuzz::StreamModel model{.size = length};
    // The adapter starts wherever the stream stands, and reports whatever
    // size it was given.
    const int64_t start = input.ConsumeIntegralInRange<int64_t>(0, length);
    stream.seekg(start, std::ios_base::beg);
    model.seek(start, std::ios_base::beg);
    const size_t reported_size =
        input.ConsumeBool() ? bytes.size() : input.ConsumeIntegral<uint32_t>();

    SDL_RWops* rw = pelko::resources::SDL_RWFromIStream(stream, reported_size);
    if (rw == nullptr) std::abort();

    for (int step = 0; input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 5)) {
            case 0: {
                static constexpr size_t object_sizes[] = {0, 1, 2, 3, 4, 7, 8, 16, 1000};
                const size_t object_size = input.PickValueInArray(object_sizes);
                const size_t count = input.ConsumeIntegralInRange(0, 7) == 0
                                         ? std::numeric_limits<size_t>::max()
                                         : input.ConsumeIntegralInRange<size_t>(0, bytes.size() + 2);
                // Only what is left can arrive; anything written past that
                // is an overflow.
                auto target = std::make_unique<char[]>(bytes.size());
                SDL_ClearError();
                const size_t got = SDL_RWread(rw, target.get(), object_size, count);
                // A memory stream never goes bad, so no read is a failure.
                if (*SDL_GetError() != '\0') fail("read set SDL's error", 1, 0, step);
                if (object_size == 0) {
                    // Objects of no size: nothing read, the stream untouched.
                    expectEqual("read of empty objects", static_cast<long long>(got), 0, step);
                    break;
                }
                const int64_t delivered = model.read(requestedBytes(object_size, count));
                expectEqual("objects read", static_cast<long long>(got),
                            delivered / static_cast<int64_t>(object_size), step);
                if (std::memcmp(target.get(), content.get() + model.position - delivered, delivered) != 0)
                    fail("read's bytes", 0, 1, step);
                break;
            }
            case 1: {
                static constexpr int whences[] = {RW_SEEK_SET, RW_SEEK_CUR, RW_SEEK_END, 3, -1, 99};
                const int whence = input.PickValueInArray(whences);
                const int64_t offset = pickOffset(input, length);
                seekAfresh(model);
                if (whence == RW_SEEK_SET) model.seek(offset, std::ios_base::beg);
                else if (whence == RW_SEEK_CUR) model.seek(offset, std::ios_base::cur);
                else if (whence == RW_SEEK_END) model.seek(offset, std::ios_base::end);
                const int64_t expected = model.fail ? -1 : model.tell();
                expectEqual("seek", SDL_RWseek(rw, offset, whence), expected, step);
                break;
            }
            case 2: {
                seekAfresh(model);
                model.seek(0, std::ios_base::cur);
                const int64_t expected = model.fail ? -1 : model.tell();
                expectEqual("tell", SDL_RWtell(rw), expected, step);
                break;
            }
            case 3:
                expectEqual("size", SDL_RWsize(rw), static_cast<int64_t>(reported_size), step);
                break;
            case 4: {
                // Refused, whatever is offered: the stream is read-only.
                const size_t object_size = input.ConsumeIntegralInRange<size_t>(0, 8);
                const size_t count = input.ConsumeIntegralInRange<size_t>(0, 4);
                const char offered[32] = {};
                expectEqual("objects written", static_cast<long long>(SDL_RWwrite(rw, offered, object_size, count)),
                            0, step);
                break;
            }
            default: {
                // A reader may step back over what it has just read.
                const int64_t back = input.ConsumeIntegralInRange<int64_t>(-4, 0);
                seekAfresh(model);
                model.seek(back, std::ios_base::cur);
                const int64_t expected = model.fail ? -1 : model.tell();
                expectEqual("step back", SDL_RWseek(rw, back, RW_SEEK_CUR), expected, step);
                break;
            }
        }
        expectEqual("eof flag", stream.eof(), model.eof, step);
        expectEqual("fail flag", stream.fail(), model.fail, step);
        expectEqual("position", stream.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in),
                    model.position, step);
    }
    // Closing frees the adapter only: the stream stays where it was.
    expectEqual("close", SDL_RWclose(rw), 0, -1);
    expectEqual("position after close",
                stream.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in), model.position, -1);
    return 0;
}
