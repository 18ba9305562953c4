// Streams over embedded bytes: read in place, seek within the bytes only.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <streambuf>
#include <vector>

#include "registry_support.h"
#include "resources/MemoryStream.h"
#include "resources/resources.h"

namespace pelko::resources {
namespace {

// Reads a stream buffer's get pointers from outside: the members are
// protected, but a pointer to them taken through a derived class is not.
struct GetArea : std::streambuf {
    using std::streambuf::eback;
    using std::streambuf::gptr;
};
// The using-declaration changes access but not the type, so the pointer is one to a member of
// std::streambuf and works on a buffer that is not a GetArea.
const char* firstByteOf(std::streambuf* buffer) { return (buffer->*(&GetArea::eback))(); }
// The address of the next byte to be read.
const char* readPositionOf(std::streambuf* buffer) { return (buffer->*(&GetArea::gptr))(); }

// Pairs the table's raw entry with a stream opened on the same resource, so that each test can
// compare what the stream does with the bytes themselves.
class TutelStream : public ::testing::Test {
protected:
    void SetUp() override {
        test::initRegistryOnce();
        entry = test::tableEntry("tutel.png");
        ASSERT_NE(entry, nullptr);
        stream = getResource("tutel.png").openStream();
    }

    const EmbeddedResource* entry = nullptr;
    std::unique_ptr<std::istream> stream;
};

TEST_F(TutelStream, ReadsExactlyTheEmbeddedBytesThenEndOfFile) {
    std::vector<char> bytes(entry->size);
    stream->read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(stream->gcount(), static_cast<std::streamsize>(entry->size));
    // The end is noticed by the first read that goes beyond it, not by the one that takes the last
    // byte.
    EXPECT_TRUE(stream->good()) << "reading exactly the size is no failure";
    EXPECT_EQ(std::memcmp(bytes.data(), entry->data, entry->size), 0);

    // Reading past the end sets the end and fail bits; the bad bit stays clear, as it stands for a
    // broken buffer.
    EXPECT_EQ(stream->get(), std::char_traits<char>::eof());
    EXPECT_TRUE(stream->eof());
    EXPECT_TRUE(stream->fail());
    EXPECT_FALSE(stream->bad());
}

TEST_F(TutelStream, ReadsTheTablesOwnBytesInPlace) {
    std::streambuf* buffer = stream->rdbuf();
    // Equal addresses, not just equal bytes: the stream works on the table and keeps no copy.
    EXPECT_EQ(firstByteOf(buffer), entry->data);
    char head[100];
    stream->read(head, sizeof(head));
    EXPECT_EQ(readPositionOf(buffer), entry->data + sizeof(head));
    EXPECT_EQ(stream->tellg(), 100);
}

TEST_F(TutelStream, SeeksToTheEndAndBackToTheFirstByte) {
    stream->ignore(10);
    stream->seekg(0, std::ios_base::end);
    EXPECT_EQ(stream->tellg(), static_cast<std::streamoff>(entry->size));
    // One past the last byte is a valid position to seek to, though nothing can be read there.
    EXPECT_EQ(stream->get(), std::char_traits<char>::eof());

    // The read at the end set the fail bit, and a seek on a failed stream does nothing.
    stream->clear();
    stream->seekg(0, std::ios_base::beg);
    EXPECT_EQ(stream->tellg(), 0);
    EXPECT_EQ(stream->get(), 0x89);

    // The steps land on size - 4, then 2 further on size - 2, and the read takes the second last
    // byte.
    stream->seekg(-4, std::ios_base::end);
    EXPECT_EQ(stream->tellg(), static_cast<std::streamoff>(entry->size - 4));
    stream->seekg(2, std::ios_base::cur);
    EXPECT_EQ(stream->tellg(), static_cast<std::streamoff>(entry->size - 2));
    // get() returns the byte as a value from 0 to 255, while the table's char may be signed, so it
    // is converted before the comparison.
    EXPECT_EQ(stream->get(), static_cast<unsigned char>(entry->data[entry->size - 2]));
}

TEST_F(TutelStream, SeeksOutsideTheBytesFailAndMoveNothing) {
    const auto size = static_cast<std::streamoff>(entry->size);
    // A start away from both ends, so that the relative cases differ from the absolute ones: -101
    // from here lands on -1, and size - 99 lands on size + 1, each just outside.
    constexpr std::streamoff at = 100;
    // The extremes catch a seek that adds before it checks: 100 plus the largest offset overflows,
    // so the offset must be tested against the room left.
    constexpr auto most = std::numeric_limits<std::streamoff>::max();
    constexpr auto least = std::numeric_limits<std::streamoff>::min();
    const struct {
        std::streamoff off;
        std::ios_base::seekdir dir;
    } cases[] = {
        {-1, std::ios_base::beg},        {size + 1, std::ios_base::beg}, {most, std::ios_base::beg},
        {least, std::ios_base::beg},     {-at - 1, std::ios_base::cur},  {size - at + 1, std::ios_base::cur},
        {most, std::ios_base::cur},      {least, std::ios_base::cur},    {1, std::ios_base::end},
        {-size - 1, std::ios_base::end}, {most, std::ios_base::end},     {least, std::ios_base::end},
    };
    for (const auto& c : cases) {
        // The case before may have left the stream failed, and the seek to the starting position
        // would be ignored.
        stream->clear();
        stream->seekg(at, std::ios_base::beg);
        ASSERT_EQ(stream->tellg(), at);

        std::streambuf* buffer = stream->rdbuf();
        // The buffer reports a refused seek by returning -1; the stream turns that into its fail
        // bit, which is checked separately below.
        EXPECT_EQ(buffer->pubseekoff(c.off, c.dir, std::ios_base::in), std::streampos(std::streamoff(-1)))
            << "offset " << c.off << " from " << c.dir;
        EXPECT_EQ(readPositionOf(buffer), entry->data + at);

        stream->seekg(c.off, c.dir);
        EXPECT_TRUE(stream->fail()) << "offset " << c.off << " from " << c.dir;
        stream->clear();
        // Asked after the clear, since a failed stream answers -1 instead of its position.
        EXPECT_EQ(stream->tellg(), at);
        EXPECT_EQ(stream->get(), static_cast<unsigned char>(entry->data[at]));
    }
}

TEST_F(TutelStream, TwoStreamsOfOneResourceAreIndependent) {
    auto other = getResource("tutel.png").openStream();
    // Each stream has its own read position, though both read the same bytes.
    stream->ignore(100);
    EXPECT_EQ(other->get(), 0x89);
    EXPECT_EQ(other->tellg(), 1);
    EXPECT_EQ(stream->tellg(), 100);
    other.reset();  // closing one leaves the other and the bytes alone
    EXPECT_EQ(stream->get(), static_cast<unsigned char>(entry->data[100]));
    EXPECT_EQ(entry->data[0], '\x89');
}

TEST(MemoryStreamRead, AnEmptyRangeIsAtItsEndAtOnce) {
    // A null pointer is fine with a size of 0: start, position and end coincide, so seeking to the
    // end stays at 0 and a read is at the end.
    MemoryStreamRead stream(nullptr, 0);
    EXPECT_EQ(stream.tellg(), 0);
    stream.seekg(0, std::ios_base::end);
    EXPECT_EQ(stream.tellg(), 0);
    EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(stream.eof());
}

}  // namespace
}  // namespace pelko::resources
