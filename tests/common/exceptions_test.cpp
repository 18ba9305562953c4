/*
 * Pins down the texts that exceptions carry and the order that the monotonic clock keeps. Message,
 * file, function and line are compared apart from the what() string that joins them, first on a
 * hand-made object and then on one thrown by the macro. The SDL checks depend on their order,
 * since the constructors read SDL's pending error text and leave it empty.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "common/SDLException.h"
#include "common/UsefulException.h"
#include "common/time.h"

namespace {

TEST(UsefulException, WhatIsTheMessageThenTheThrowSite) {
    const UsefulException_ exception("m", "src/x", "f", 7);
    EXPECT_STREQ("m\n    at src/x:7 in f", exception.what());
    EXPECT_EQ("m", exception.message);
    EXPECT_EQ("src/x", exception.file);
    EXPECT_EQ("f", exception.function);
    EXPECT_EQ(7, exception.line);
}

void throwFromHere() { PELKO_THROW(UsefulException_, "can't find resource 'tutel.png'"); }

TEST(UsefulException, ThrowMacroRecordsTheSiteRelativeToTheProjectRoot) {
    try {
        throwFromHere();
        FAIL() << "nothing thrown";
    } catch (const std::exception& caught) {
        // A dynamic_cast to a reference throws std::bad_cast for another type, so a wrong
        // exception class fails the test.
        const auto& exception = dynamic_cast<const UsefulException_&>(caught);
        EXPECT_EQ("tests/common/exceptions_test.cpp", exception.file);
        EXPECT_EQ("throwFromHere", exception.function);
        // throwFromHere stands ten lines above this check; adding or removing a line between the
        // two breaks the expectation.
        EXPECT_EQ(__LINE__ - 10, exception.line);
        EXPECT_EQ("can't find resource 'tutel.png'\n    at tests/common/exceptions_test.cpp:" +
                      std::to_string(exception.line) + " in throwFromHere",
                  std::string(exception.what()));
    }
}

TEST(SDLExceptions, CarrySdlsErrorTextAndClearIt) {
    SDL_SetError("no renderer for you");
    const pelko::gui::SDLException_ sdl("src/gui/MainWindow.cpp", "open", 12);
    EXPECT_EQ("SDLException: no renderer for you", sdl.message);
    EXPECT_STREQ("SDLException: no renderer for you\n    at src/gui/MainWindow.cpp:12 in open", sdl.what());
    EXPECT_STREQ("", SDL_GetError());

    SDL_SetError("bad png");
    const pelko::gui::IMGException_ img("src/resources/textures.cpp", "Texture", 3);
    EXPECT_EQ("IMGException: bad png", img.message);
    EXPECT_STREQ("", SDL_GetError());

    // The exception before this one emptied the error text, so nothing follows the prefix.
    const pelko::gui::SDLException_ empty("f", "g", 1);
    EXPECT_EQ("SDLException: ", empty.message);
}

TEST(MonotonicTime, NeverGoesBackwards) {
    int64_t previous = getMonotonicTimeNsec();
    EXPECT_GT(previous, 0);
    for (int i = 0; i < 100000; ++i) {
        const int64_t now = getMonotonicTimeNsec();
        // Equal readings pass, as two calls may fall within one clock tick.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

}  // namespace
