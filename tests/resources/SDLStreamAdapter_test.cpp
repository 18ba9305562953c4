// The SDL_RWops adapter that SDL_image reads the engine's streams through.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "resources/MemoryStream.h"
#include "resources/SDLStreamAdapter.h"

namespace pelko::resources {
namespace {

// The byte at position n is the hex digit n, so the text a read delivers shows where it began. The
// array also holds a closing NUL, which the length 16 keeps out of the stream.
const char sixteen[] = "0123456789ABCDEF";

class Adapter : public ::testing::Test {
protected:
    void SetUp() override {
        rw = SDL_RWFromIStream(stream, 16);
        ASSERT_NE(rw, nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when the assertion in SetUp fails, so rw can still be null
        // here.
        if (rw != nullptr) SDL_RWclose(rw);
    }
    // Calls the adapter's own callback and returns whole objects, not bytes. The buffer takes 64
    // bytes, so what the stream can deliver must fit in that.
    size_t read(size_t size, size_t count) { return rw->read(rw, buffer, size, count); }
    Sint64 seek(Sint64 offset, int whence) { return rw->seek(rw, offset, whence); }

    MemoryStreamRead stream{sixteen, 16};
    SDL_RWops* rw = nullptr;
    char buffer[64] = {};
};

TEST_F(Adapter, IsAViewOfTheStream) {
    EXPECT_EQ(rw->type, static_cast<Uint32>(SDL_RWOPS_UNKNOWN));
    // data1 is an untyped pointer, so the address compared must be that of the std::istream base,
    // which can differ from the address of the whole object.
    EXPECT_EQ(rw->hidden.unknown.data1, static_cast<std::istream*>(&stream));
    EXPECT_EQ(SDL_RWsize(rw), 16);
    EXPECT_EQ(SDL_RWtell(rw), 0);
}

TEST_F(Adapter, RefusesToWriteAsSDLsReadOnlyStreamsDo) {
    // Starting away from 0 lets the later checks notice a write that rewound the stream as well as
    // one that advanced it.
    ASSERT_EQ(seek(3, RW_SEEK_SET), 3);
    SDL_ClearError();
    EXPECT_EQ(SDL_RWwrite(rw, "xy", 1, 2), 0u);
    EXPECT_STREQ(SDL_GetError(), "read-only stream");
    EXPECT_EQ(SDL_RWwrite(rw, "xy", 2, 1), 0u);
    EXPECT_EQ(SDL_RWtell(rw), 3) << "nothing moved";
    EXPECT_EQ(read(1, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "34") << "nothing changed";
    SDL_ClearError();
}

TEST_F(Adapter, ReadsWholeObjectsOnly) {
    // The count is rounded down, but the bytes of a partial object still land in the buffer: 6
    // objects of 3 ask for 18 bytes, 16 arrive, and 16 / 3 gives 5 objects with the 'F' left over.
    const struct {
        Sint64 from;
        size_t size;
        size_t count;
        size_t objects;
        std::string bytes;
    } cases[] = {
        {10, 4, 10, 1, "ABCDEF"},  // 6 bytes left: one whole object of 4
        {0, 1, 16, 16, "0123456789ABCDEF"},
        {0, 16, 1, 1, "0123456789ABCDEF"},
        {0, 3, 6, 5, "0123456789ABCDEF"},
        {15, 2, 1, 0, "F"},
        {4, 2, 3, 3, "456789"},
    };
    for (const auto& c : cases) {
        stream.clear();
        ASSERT_EQ(seek(c.from, RW_SEEK_SET), c.from);
        // The zeros end the string built from the buffer right after the last byte delivered.
        std::fill(std::begin(buffer), std::end(buffer), '\0');
        EXPECT_EQ(read(c.size, c.count), c.objects) << "from " << c.from << ", " << c.count << " x " << c.size;
        EXPECT_EQ(std::string(buffer), c.bytes) << "from " << c.from << ", " << c.count << " x " << c.size;
    }
}

// SDL's convention: 0 objects when there is nothing to read, and SDL's
// error set when that is a failure.
TEST_F(Adapter, ReadsOfNothingAndReadsThatFailGiveZeroObjects) {
    const struct {
        const char* what;
        bool gone_bad;
        Sint64 from;
        size_t size;
        size_t count;
        const char* error;
    } cases[] = {
        {"objects of size 0", false, 0, 0, 5, ""},
        {"objects of size 0 from a stream gone bad", true, 0, 0, 5, ""},
        {"no objects", false, 4, 4, 0, ""},
        {"at the end of the data", false, 16, 1, 1, ""},
        {"a stream gone bad", true, 0, 1, 4, "can't read from the stream: it has gone bad"},
        {"a stream gone bad, every object", true, 0, 1, std::numeric_limits<size_t>::max(),
         "can't read from the stream: it has gone bad"},
    };
    for (const auto& c : cases) {
        // A stream for each row keeps a badbit set in one from reaching the next.
        MemoryStreamRead source{sixteen, 16};
        SDL_RWops* adapter = SDL_RWFromIStream(source, 16);
        ASSERT_NE(adapter, nullptr);
        ASSERT_EQ(SDL_RWseek(adapter, c.from, RW_SEEK_SET), c.from) << c.what;
        // Set only after the seek, which has to succeed on a working stream.
        if (c.gone_bad) source.setstate(std::ios_base::badbit);
        SDL_ClearError();
        std::fill(std::begin(buffer), std::end(buffer), '\0');
        EXPECT_EQ(SDL_RWread(adapter, buffer, c.size, c.count), 0u) << c.what;
        EXPECT_STREQ(SDL_GetError(), c.error) << c.what;
        EXPECT_EQ(buffer[0], '\0') << c.what << ": nothing delivered";
        // tellg gives -1 while the stream is in a failed state, so the state is cleared before the
        // position is checked.
        source.clear();
        EXPECT_EQ(source.tellg(), c.from) << c.what << ": nothing consumed";
        SDL_RWclose(adapter);
    }
    SDL_ClearError();
}

TEST_F(Adapter, AfterReadingPastTheEndReadsGiveNothingUntilASeek) {
    EXPECT_EQ(read(4, 10), 4u);
    EXPECT_TRUE(stream.eof());
    EXPECT_EQ(read(1, 1), 0u);
    EXPECT_EQ(read(1, 1), 0u);
    // SDL_RWtell is a seek by 0 from the current position, so this call already ends the
    // end-of-file state.
    EXPECT_EQ(SDL_RWtell(rw), 16) << "a seek starts afresh";
    EXPECT_EQ(seek(-3, RW_SEEK_CUR), 13);
    EXPECT_EQ(read(1, 10), 3u);
    EXPECT_EQ(std::string(buffer, 3), "DEF");
    EXPECT_EQ(seek(0, RW_SEEK_SET), 0);
    EXPECT_EQ(read(2, 1), 1u);
    EXPECT_EQ(std::string(buffer, 2), "01");
    EXPECT_EQ(SDL_RWsize(rw), 16) << "the size is what was given";
}

TEST_F(Adapter, SeeksFromEachOrigin) {
    EXPECT_EQ(seek(5, RW_SEEK_SET), 5);
    EXPECT_EQ(seek(3, RW_SEEK_CUR), 8);
    EXPECT_EQ(seek(-2, RW_SEEK_END), 14);
    EXPECT_EQ(seek(0, RW_SEEK_END), 16);
    EXPECT_EQ(seek(8, RW_SEEK_SET), 8);

    EXPECT_EQ(seek(3, 42), 8) << "an unknown origin reports the position";
    EXPECT_EQ(seek(-100, -1), 8);
    EXPECT_EQ(read(1, 1), 1u);
    EXPECT_EQ(buffer[0], '8') << "and moves nothing";

    // 16, the end itself, was accepted above, so 17 is the first position refused.
    EXPECT_EQ(seek(17, RW_SEEK_SET), -1) << "past the end";
    EXPECT_EQ(seek(-1, RW_SEEK_SET), -1) << "before the start";
    // 9 is the 8 from before plus the one byte read.
    EXPECT_EQ(seek(0, RW_SEEK_CUR), 9) << "a failed seek moves nothing and fails only itself";
}

TEST_F(Adapter, ReportsTheSizeGivenAtCreationAndClosesWithoutTheStream) {
    // A size unlike the real 16 shows that it is reported as given, not measured.
    SDL_RWops* other = SDL_RWFromIStream(stream, 1234);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(SDL_RWsize(other), 1234);
    EXPECT_EQ(SDL_RWclose(other), 0);
    EXPECT_EQ(stream.get(), '0') << "closing the adapter leaves the stream alone";
}

}  // namespace
}  // namespace pelko::resources
