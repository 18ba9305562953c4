/*
 * Pins down the small printf-like grammar of _pelko_format by comparing whole result strings.
 * Calls pass the format, the number of arguments that follow, and then the arguments. Accepted
 * conversions are checked from a table, pointers against a stream's own output, and formats
 * outside the grammar must end in a UsefulException_ that names the formatter as its source.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "common/UsefulException.h"
#include "common/pelko_format.h"

namespace {

TEST(PelkoFormat, ConversionsOfTheGrammar) {
    struct Case {
        std::string expected;
        std::string actual;
    };
    // 1ull << 40 is 16 to the tenth power, so in hex it is a one and ten zeros. Doubles keep six
    // significant digits and drop trailing zeros: 3.14159265 becomes 3.14159, while 1e7 would need
    // eight digits and switches to 1e+07. A null string is written as <nullptr> rather than read.
    const Case cases[] = {
        {"a<nullptr>b", _pelko_format("a%sb", 1, static_cast<const char*>(nullptr))},
        {"name 'tutel.png'", _pelko_format("name '%s'", 1, "tutel.png")},
        {"10 ff 10", _pelko_format("%d %x %d", 3, 10, 255u, 10)},
        {"-7 -7", _pelko_format("%d %i", 2, -7, -7)},
        {"10000000000", _pelko_format("%lx", 1, 1ull << 40)},
        {"10000000000", _pelko_format("%llx", 1, 1ull << 40)},
        {"4294967295", _pelko_format("%u", 1, 4294967295u)},
        {"18446744073709551615", _pelko_format("%lu", 1, UINT64_MAX)},
        {"-5", _pelko_format("%lld", 1, -5ll)},
        {"-9223372036854775808", _pelko_format("%lli", 1, INT64_MIN)},
        {"-2147483648", _pelko_format("%d", 1, INT32_MIN)},
        {"ffffffff", _pelko_format("%x", 1, 0xFFFFFFFFu)},
        {"ok", _pelko_format("%c%c", 2, 'o', 'k')},
        {"ok", _pelko_format("%lc%c", 2, 'o', 'k')},
        {"3.5", _pelko_format("%f", 1, 3.5)},
        {"0.1", _pelko_format("%f", 1, 0.1)},
        {"1e+07", _pelko_format("%f", 1, 1e7)},
        {"3.14159", _pelko_format("%lf", 1, 3.14159265)},
        {"-0.000123457", _pelko_format("%f", 1, -0.000123456789)},
        {"SDL version: 2.26.5\n", _pelko_format("SDL version: %u.%u.%u\n", 3, 2u, 26u, 5u)},
        {"can't get class 'Pelko.GameObject'", _pelko_format("can't get class '%s.%s'", 2, "Pelko", "GameObject")},
        {"", _pelko_format("", 0)},
        {"no conversions at all", _pelko_format("no conversions at all", 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual);
}

TEST(PelkoFormat, PointersAreWrittenAsAStreamWritesThem) {
    int value = 0;
    // How a pointer prints, null included, depends on the standard library, so the expected text
    // comes from a stream and not from a literal.
    std::ostringstream expected;
    expected << static_cast<const void*>(&value);
    EXPECT_EQ(expected.str(), _pelko_format("%p", 1, static_cast<const void*>(&value)));

    std::ostringstream null_expected;
    null_expected << static_cast<const void*>(nullptr);
    EXPECT_EQ(null_expected.str(), _pelko_format("%p", 1, static_cast<const void*>(nullptr)));
}

TEST(PelkoFormat, LengthNotTheTerminatingZeroEndsTheScan) {
    // The seven characters are a, zero, b, %, d, c, zero. The explicit length keeps both zeros in
    // the string; built from the bare literal it would end after the a.
    const std::string format("a\0b%dc\0", 7);
    EXPECT_EQ(std::string("a\0b42c\0", 7), _pelko_format(format, 1, 42));
}

TEST(PelkoFormat, EveryOtherSpecifierIsRejected) {
    const std::string bad_formats[] = {"100%", "%%", "50%% off", "%5d", "%.3f", "%X", "%l", "%ll", "%-d", "% d",
                                       "%+d", "%#x", "%n", "%e", "%g", "%S", "ok %d then %q"};
    for (const auto& format : bad_formats) {
        try {
            // One argument is passed whatever the format. In the last format %d takes it, and the
            // failure comes from %q after valid text and a valid conversion.
            _pelko_format(format, 1, 1);
            ADD_FAILURE() << "no failure for '" << format << "'";
        } catch (const UsefulException_& exception) {
            EXPECT_EQ("invalid format cpecifier", exception.message) << format;
            EXPECT_EQ("_pelko_format", exception.function);
            EXPECT_EQ("src/common/pelko_format.cpp", exception.file);
        }
    }
}

}  // namespace
