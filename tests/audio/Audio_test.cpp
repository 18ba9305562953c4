// Pelko.Audio through SDL_mixer and SDL's disk audio driver, which writes
// what the device would play to a file at the pace a device plays it: what
// a sound put into that output, and when.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "audio/wavDecodedSize.h"
#include "engine/Engine.h"
#include "common/UsefulException.h"
#include "mono/ManagedTestSupport.h"
#include "mono/mono.h"
#include "resources/assets.h"
#include "resources/resources.h"
#include "support/EngineHost.h"

namespace {

pelko::Engine& engine() { return pelko::test::engine(); }

// A global, so it is registered before main runs and thus before the first test.
const pelko::test::RegisterEngineSetup setup({.fixtures = "AudioFixtures.dll"});

// The mixer's output: 16-bit stereo frames.
constexpr int bytes_per_frame = 4;

// Looks the method up by name at each call. The caller supplies the signature, which has to agree
// with the managed method's parameters and result.
template <typename Signature>
Mono::Method<Signature> probe(const char* name) {
    return {pelko::test::fixtures().getClass("PelkoAudioTests", "Probe"), name};
}

MonoString* managed(const std::string& text) { return pelko::test::newString(mono_domain_get(), text); }
std::string str(MonoString* text) { return pelko::test::toUtf8(text); }

// The outcome comes back as text: "ok", or the managed exception's type and message. That lets the
// tests compare failures as plain strings.
std::string play(const char* name, float volume) {
    return str(probe<MonoString*(MonoString*, float)>("Play")(nullptr, managed(name), volume));
}
std::string playMusic(const char* name, bool loop) {
    return str(probe<MonoString*(MonoString*, Mono::Bool)>("PlayMusic")(nullptr, managed(name), Mono::Bool(loop)));
}
std::string stopMusic() { return str(probe<MonoString*()>("StopMusic")(nullptr)); }
std::string setVolume(float volume) { return str(probe<MonoString*(float)>("SetVolume")(nullptr, volume)); }
std::string preload(const char* name) {
    return str(probe<MonoString*(MonoString*)>("Preload")(nullptr, managed(name)));
}

// The tests wait in real time because the output file grows at playback pace; too short a wait
// would leave the end of a sound out of the file.
void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The output file as far as it has been written: each frame's louder channel.
class Output {
public:
    // The fallback is the name SDL's disk driver itself uses when the variable isn't set, so
    // reader and writer agree on the file.
    static std::string path() {
        const char* file = std::getenv("SDL_DISKAUDIOFILE");
        return file == nullptr ? "sdlaudio.raw" : file;
    }
    // Frames written so far.
    static int64_t frames() {
        std::error_code error;
        const auto size = std::filesystem::file_size(path(), error);
        // A missing file counts as 0 frames instead of throwing. The division drops a frame that
        // is only partly written.
        return error ? 0 : static_cast<int64_t>(size) / bytes_per_frame;
    }
    static std::vector<int> levels() {
        std::ifstream file(path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Whole frames only: 4n + 3 bytes give n levels, so the copies below stay inside the
        // buffer even if the driver is in the middle of a write.
        std::vector<int> levels(bytes.size() / bytes_per_frame);
        for (size_t i = 0; i < levels.size(); ++i) {
            int16_t left = 0, right = 0;
            // Copied, since a char buffer gives no guarantee of alignment for 16-bit reads.
            std::memcpy(&left, &bytes[i * bytes_per_frame], 2);
            std::memcpy(&right, &bytes[i * bytes_per_frame + 2], 2);
            // Widened to int first: -32768 becomes 32768, which 16 bits can't hold.
            levels[i] = std::max(std::abs(int{left}), std::abs(int{right}));
        }
        return levels;
    }
};

// The stretches of frames from `from` on that are not silent, apart by gaps
// of at least `gap` silent frames.
struct Burst {
    // Both are frame indices into the levels, and both belong to the burst, so last - first is one
    // less than its length.
    int64_t first, last;
    int peak;
};
// The default gap of 441 frames is 10 ms at 44100 Hz. A tone passes through zero many times, and
// without the gap each crossing would split it. Loud frames at 100 and 541 are one burst; at 100
// and 542, with 441 silent frames between, they are two.
std::vector<Burst> burstsFrom(const std::vector<int>& levels, int64_t from, int64_t gap = 441) {
    std::vector<Burst> bursts;
    // Callers pass a position minus some slack, which may be negative early in the output.
    for (int64_t i = std::max<int64_t>(from, 0); i < static_cast<int64_t>(levels.size()); ++i) {
        if (levels[static_cast<size_t>(i)] == 0) continue;
        if (bursts.empty() || i - bursts.back().last > gap) bursts.push_back({i, i, 0});
        bursts.back().last = i;
        bursts.back().peak = std::max(bursts.back().peak, levels[static_cast<size_t>(i)]);
    }
    return bursts;
}

// The tests share one device and one growing output file. Each notes Output::frames() before it
// plays and then looks at the output from about there on, so what earlier tests left in the file
// doesn't matter as long as it has died away.
class AudioOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "disk") << "run through ctest, which picks the disk driver";
        // Opens the device: the output starts from here.
        ASSERT_EQ(preload("tone.wav"), "ok");
        // ms() has 44100 built in, so another rate would make its frame counts wrong.
        ASSERT_EQ(engine().audio.frequency(), 44100);
    }
    // Undoes what a test may leave behind: the volume test ends with the master at a half. The
    // wait is longer than the 0.3 s tone.
    void SetUp() override {
        ASSERT_EQ(setVolume(1), "ok");
        stopMusic();
        // Whatever an earlier test played has ended.
        sleepMs(400);
    }
    // One millisecond of output in frames.
    static int64_t ms(int count) { return int64_t{count} * 44100 / 1000; }
};

TEST_F(AudioOutput, APlayedSoundIsInTheOutputWhenItWasPlayedAsLongAsItLasts) {
    // The same 0.3 s of 440 Hz at half of full scale, in both formats, as a
    // sound and as music played once.
    struct Case {
        const char* name;
        bool music;
    };
    const Case cases[] = {{"tone.wav", false}, {"tone.ogg", false}, {"tone.ogg", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.music ? " as music" : " as a sound"));
        const int64_t at = Output::frames();
        // With no output at all, the positions compared below would mean nothing.
        ASSERT_GT(at, 0) << "the disk driver writes nothing";
        ASSERT_EQ(c.music ? playMusic(c.name, false) : play(c.name, 1), "ok");
        // Twice the tone's length, which leaves room for the device's delay and for silence after
        // the end.
        sleepMs(600);
        // Looks back further than the 30 ms allowed below, so that a sound starting too early is
        // seen and fails the check instead of being cut off.
        const std::vector<Burst> bursts = burstsFrom(Output::levels(), at - ms(50));
        ASSERT_EQ(bursts.size(), 1u);
        // The device's buffer of 1024 frames (23 ms) lies between.
        EXPECT_GE(bursts[0].first, at - ms(30));
        EXPECT_LE(bursts[0].first, at + ms(100));
        // 300 ms are 13230 frames, give or take 441.
        EXPECT_NEAR(static_cast<double>(bursts[0].last - bursts[0].first), static_cast<double>(ms(300)), ms(10));
        // Half of full scale is 32768 / 2 = 16384. The margin of about a tenth leaves room for
        // ogg's lossy coding.
        EXPECT_NEAR(bursts[0].peak, 16384, 1600);
    }
}

TEST_F(AudioOutput, VolumesScaleTheSoundAndZeroIsSilent) {
    struct Case {
        const char* what;
        float master;
        float volume;
        int peak;  // 0: silent
    };
    // Master and own volume multiply: the tone's 16384 becomes 16384 * 0.5 * 0.5 = 4096 in the
    // last case.
    const Case cases[] = {
        {"volume 0", 1, 0, 0},
        {"master volume 0", 0, 1, 0},
        {"volume a half", 1, 0.5f, 8192},
        {"master a half, volume a half", 0.5f, 0.5f, 4096},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(setVolume(c.master), "ok");
        EXPECT_FLOAT_EQ(probe<float()>("Volume")(nullptr), c.master);
        const int64_t at = Output::frames();
        ASSERT_EQ(play("tone.wav", c.volume), "ok");
        sleepMs(500);
        const std::vector<Burst> bursts = burstsFrom(Output::levels(), at - ms(30));
        if (c.peak == 0) {
            // Silence means exact zeros, since one nonzero sample already makes a burst. The
            // message, with its front(), is evaluated only when the check fails, so it never reads
            // an empty vector.
            EXPECT_TRUE(bursts.empty()) << c.what << ": " << bursts.size() << " bursts, the first at peak "
                                        << bursts.front().peak;
        } else {
            ASSERT_EQ(bursts.size(), 1u) << c.what;
            // The margin follows the expected peak: 1024 for 8192, 512 for 4096.
            EXPECT_NEAR(bursts[0].peak, c.peak, c.peak / 8) << c.what;
        }
    }
}

TEST_F(AudioOutput, SoundsOverlap) {
    const int64_t at = Output::frames();
    ASSERT_EQ(play("tone.wav", 0.5f), "ok");
    ASSERT_EQ(play("tone.wav", 0.5f), "ok");
    sleepMs(500);
    const std::vector<Burst> bursts = burstsFrom(Output::levels(), at - ms(30));
    ASSERT_EQ(bursts.size(), 1u);
    // One tone at half volume peaks near 8192, so the bound of 12288 needs two at once; played one
    // after the other they would stay below it. Should the second start one buffer of 1024 frames
    // later, it is 10.22 periods behind, and the sum still peaks near 12700.
    EXPECT_GT(bursts[0].peak, 8192 * 3 / 2) << "the second sound adds to the first";
}

TEST_F(AudioOutput, MusicLoopsUntilStoppedOrPlaysOnce) {
    // beat.wav: 0.1 s of sound, 0.1 s of silence.
    int64_t at = Output::frames();
    ASSERT_EQ(playMusic("beat.wav", true), "ok");
    // Beats start at 0, 200, 400, 600 and 800 ms. Asking for four of these five allows for the
    // device's delay.
    sleepMs(900);
    ASSERT_EQ(stopMusic(), "ok");
    int64_t stopped = Output::frames();
    // Longer than one 200 ms loop, so music that went on playing would show up as another burst.
    sleepMs(300);
    std::vector<int> levels = Output::levels();
    std::vector<Burst> bursts = burstsFrom(levels, at - ms(30));
    EXPECT_GE(bursts.size(), 4u) << "looped every 0.2 s";
    // back() below needs a burst to exist, so the test ends here without one.
    ASSERT_FALSE(bursts.empty());
    // The 60 ms allow for sound already handed to the device, a little over two buffers of 23 ms.
    EXPECT_LE(bursts.back().last, stopped + ms(60)) << "silent once stopped";
    if (bursts.size() >= 2) {
        // Measured from start to start: 8820 frames, give or take 441.
        EXPECT_NEAR(static_cast<double>(bursts[1].first - bursts[0].first), static_cast<double>(ms(200)), ms(10));
    }

    // A new starting point keeps the looped beats out of the second half.
    at = Output::frames();
    ASSERT_EQ(playMusic("beat.wav", false), "ok");
    // Time for three beats, so that a loop flag that was ignored would be noticed.
    sleepMs(700);
    bursts = burstsFrom(Output::levels(), at - ms(30));
    EXPECT_EQ(bursts.size(), 1u) << "once, without loop";
}

TEST_F(AudioOutput, UnknownAndUndecodableSoundsAndBadVolumesRaiseAtTheCall) {
    struct Case {
        std::string outcome;
        std::string expected;  // its beginning
    };
    // The calls run while this table is filled, in the order written, and the loop below merely
    // compares their outcomes. NAN has a case of its own because it is neither below 0 nor above
    // the maximum, so a check for those two alone would let it through.
    const Case cases[] = {
        {play("no_such.wav", 1), "System.ArgumentException: can't find resource 'no_such.wav'"},
        {play("broken.wav", 1), "System.ArgumentException: MixException: 'broken.wav': "},
        {playMusic("no_such.ogg", true), "System.ArgumentException: can't find resource 'no_such.ogg'"},
        {playMusic("broken.wav", true), "System.ArgumentException: MixException: 'broken.wav': "},
        {preload("broken.wav"), "System.ArgumentException: MixException: 'broken.wav': "},
        {play("tone.wav", 1.5f), "System.ArgumentOutOfRangeException: "},
        {play("tone.wav", -0.1f), "System.ArgumentOutOfRangeException: "},
        {setVolume(2), "System.ArgumentOutOfRangeException: "},
        {setVolume(NAN), "System.ArgumentOutOfRangeException: "},
    };
    // rfind from position 0 can match only at the very start, which makes it a test for a prefix.
    for (const Case& c : cases) EXPECT_EQ(c.outcome.rfind(c.expected, 0), 0u) << c.outcome;
    // The library's reason follows.
    EXPECT_GT(play("broken.wav", 1).size(),
              std::string("System.ArgumentException: MixException: 'broken.wav': ").size());
    EXPECT_FLOAT_EQ(probe<float()>("Volume")(nullptr), 1.0f) << "a refused volume changes nothing";
}

// The bytes of an embedded asset, to lay out a game folder with.
std::string embeddedBytes(const std::string& name) {
    const pelko::resources::Resource& resource = pelko::resources::getResource(name);
    std::ostringstream bytes;
    // Copies the stream's buffer unformatted, so zero bytes and line ends arrive unchanged.
    bytes << resource.openStream()->rdbuf();
    return bytes.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes, int seconds_later) {
    // The temporary stream closes at the end of this statement. The data is thus written out
    // before the time stamp is set, and no later write replaces that stamp.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // A new time stamp even where the file system's clock is coarse.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(seconds_later));
}

// A game's sound or font saved anew is decoded anew once the engine forgets
// its copy, which it does for every asset the change check names.
TEST(ChangedAssets, ASavedSoundOrFontReplacesTheDecodedOne) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("pelko-changed-assets-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    writeFile(folder / "sound.wav", embeddedBytes("tone.wav"), 0);
    writeFile(folder / "font.ttf", embeddedBytes("fonts/DroidSans.ttf"), 0);
    writeFile(folder / "same.wav", embeddedBytes("tone.wav"), 0);
    pelko::resources::useGameAssets(folder);

    // Decodes both sounds and the font now, so that there are old copies which could wrongly be
    // used again.
    EXPECT_EQ(preload("sound.wav"), "ok");
    EXPECT_EQ(preload("same.wav"), "ok");
    EXPECT_NE(engine().fonts.get("font.ttf", 16), nullptr);

    // The new content can't be decoded, which tells the two outcomes apart: a stale copy would
    // still succeed, a fresh read has to fail. same.wav stays untouched as the control.
    writeFile(folder / "sound.wav", embeddedBytes("broken.wav"), 2);
    writeFile(folder / "font.ttf", embeddedBytes("broken.wav"), 2);
    std::vector<std::string> changed;
    // Each changed name goes to both caches whatever its kind, so forget has to put up with a name
    // that its cache doesn't hold.
    pelko::resources::forEachChangedGameAsset([&](const std::string& name) {
        changed.push_back(name);
        engine().fonts.forget(name);
        engine().audio.forget(name);
    });
    // Sorted so that the comparison doesn't depend on the order in which changes are reported.
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<std::string>{"font.ttf", "sound.wav"}));

    EXPECT_EQ(preload("sound.wav").rfind("System.ArgumentException: MixException: 'sound.wav': ", 0), 0u)
        << "the old decoded sound is still used";
    EXPECT_EQ(preload("same.wav"), "ok") << "an unchanged sound went too";
    // Fonts are asked for in C++, so the failure arrives as an exception, not as text. ADD_FAILURE
    // doesn't return, so the clean-up below runs either way.
    try {
        engine().fonts.get("font.ttf", 16);
        ADD_FAILURE() << "the old font is still used";
    } catch (const UsefulException_& failure) {
        EXPECT_EQ(failure.message.rfind("TTFException: 'font.ttf': ", 0), 0u) << failure.message;
    }

    // The engine lets go of the folder before its files are deleted; later tests use the same
    // engine.
    pelko::resources::useGameAssets({});
    fs::remove_all(folder);
}

// A WAV file of `frames` frames of silence, 16-bit, whose data chunk
// declares `declared` bytes (its true length when 0).
std::string wavFile(uint32_t rate, uint16_t channels, uint32_t frames, uint32_t declared = 0) {
    // Writes the lowest byte first whatever the machine's own order: 44100, or 0xAC44, becomes 44
    // AC 00 00.
    const auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    const auto le16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    const uint32_t data_bytes = frames * channels * 2;
    // Uncompressed PCM: format tag, channels, rate, bytes per second, bytes per frame and bits per
    // sample. Together they take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, the chunk length given below.
    const std::string format = le16(1) + le16(channels) + le32(rate) + le32(rate * channels * 2) +
                               le16(static_cast<uint16_t>(channels * 2)) + le16(16);
    // Only the data chunk's length can be made false; the samples that follow and the RIFF length
    // stay true.
    const std::string body = "WAVEfmt " + le32(16) + format + "data" + le32(declared == 0 ? data_bytes : declared) +
                             std::string(data_bytes, '\0');
    // The RIFF length leaves out its own 8 bytes. With 36 bytes of body before the samples, the
    // header comes to 44.
    return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

TEST(WavDecodedSize, CountsTheFramesAtTheDevicesFormat) {
    using pelko::audio::DeviceFormat;
    // A frame takes 2 * 2 = 4 bytes on this device, hence the factor 4 in the expected sizes; the
    // 48 kHz device needs 2 * 4 = 8.
    const DeviceFormat cd{44100, 2, 2};
    const struct {
        const char* what;
        std::string file;
        DeviceFormat device;
        // Frames after resampling times the device's frame size. 2000 frames at 1 Hz last 2000 s,
        // so they become 88,200,000 frames or 352,800,000 bytes. The chunk that claims 4 GiB
        // counts for the 100 frames really there.
        uint64_t decoded;
    } cases[] = {
        {"a second at the device's own rate", wavFile(44100, 2, 44100), cd, 44100 * 4},
        {"mono, doubled to stereo", wavFile(44100, 1, 44100), cd, 44100 * 4},
        {"half the rate, twice the frames", wavFile(22050, 1, 22050), cd, 44100 * 4},
        {"one frame a second for 2000 s", wavFile(1, 1, 2000), cd, uint64_t{2000} * 44100 * 4},
        {"a 48 kHz device", wavFile(44100, 1, 44100), {48000, 2, 4}, 48000 * 8},
        {"a data chunk that claims 4 GiB", wavFile(44100, 1, 100, 0xFFFFFFFFu), cd, 100 * 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.file.data());
        const auto header = pelko::audio::readWavHeader(bytes, c.file.size());
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(pelko::audio::decodedSize(*header, c.device), c.decoded);
    }
    // The last of these is cut off at 30 bytes, inside the format fields, which take bytes 20 to
    // 35.
    for (const std::string& not_wav : {std::string("RIFF\0\0\0\0WAVE"), std::string("OggS and more"),
                                       wavFile(44100, 1, 10).substr(0, 30)})
        EXPECT_FALSE(
            pelko::audio::readWavHeader(reinterpret_cast<const unsigned char*>(not_wav.data()), not_wav.size()))
            << not_wav;
}

// A sound is decoded whole when it is first played: one whose decoded
// samples would pass the limit is refused from its header, at once, and
// the others play.
TEST(LargeSounds, AWavThatWouldDecodeBeyondTheLimitIsRefusedFromItsHeader) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("pelko-large-sounds-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The limit is 128 * 1,048,576 = 134,217,728 bytes. Twelve minutes take 44100 * 720 * 4 =
    // 127,008,000 and fit; thirteen take 137,592,000, shown as 131M. claims_more.wav is judged by
    // the one second it holds, 176,400 bytes decoded, not by its declared length.
    const struct {
        const char* name;
        std::string file;
        const char* outcome;
    } cases[] = {
        // 4 KB of samples at 1 Hz: 337 MB once resampled for the device.
        {"slow.wav", wavFile(1, 1, 2000),
         "System.ArgumentException: sound 'slow.wav' is too large: its 3.91K of samples at 1 Hz take 336M once "
         "decoded for the device's 44100 Hz, more than the 128M a sound may take; play it as music instead"},
        // Twelve minutes at the device's rate fit; thirteen don't.
        {"twelve_minutes.wav", wavFile(44100, 2, 44100 * 60 * 12), "ok"},
        {"thirteen_minutes.wav", wavFile(44100, 2, 44100 * 60 * 13),
         "System.ArgumentException: sound 'thirteen_minutes.wav' is too large: its 131M of samples at 44100 Hz take "
         "131M once decoded for the device's 44100 Hz, more than the 128M a sound may take; play it as music "
         "instead"},
        {"claims_more.wav", wavFile(8000, 1, 8000, 0xFFFFFFFFu), "ok"},
    };
    for (const auto& c : cases) std::ofstream(folder / c.name, std::ios::binary) << c.file;
    pelko::resources::useGameAssets(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(preload(c.name), c.outcome);
        // Drops the decoded copy before the next case; the twelve minutes alone hold about 121M.
        engine().audio.forget(c.name);
        // The time is printed for the reader and not checked, so a slow machine can't fail the
        // test.
        std::printf("%s: %.0f ms\n", c.name,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    pelko::resources::useGameAssets({});
    fs::remove_all(folder);
}

// Started with the ALSA driver and a device name that names none: what a
// machine without sound gives.
TEST(NoAudioDevice, PelkoSaysSoOnceAndTheGamePlaysOnSilently) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // The tests above need the disk driver and this one needs ALSA, so one run of the program
    // can't serve both.
    if (driver == nullptr || std::string(driver) != "alsa") GTEST_SKIP() << "runs as audio_no_device_test";
    ::testing::internal::CaptureStderr();
    // These four calls succeed without a device, yet a single line is expected on stderr: a
    // warning for each call would fail the count below.
    EXPECT_EQ(play("tone.wav", 1), "ok");
    EXPECT_EQ(play("tone.wav", 0.5f), "ok");
    EXPECT_EQ(playMusic("beat.wav", true), "ok");
    EXPECT_EQ(stopMusic(), "ok");
    // Names and data are checked as with a device.
    EXPECT_EQ(play("no_such.wav", 1), "System.ArgumentException: can't find resource 'no_such.wav'");
    EXPECT_EQ(play("broken.wav", 1).rfind("System.ArgumentException: MixException: 'broken.wav': ", 0), 0u);
    // ALSA's library may add lines of its own about the device.
    const std::string said = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> pelkos_lines;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ALSA lib ", 0) != 0) pelkos_lines.push_back(line);
    // Stops here on any other count, because the checks below read the first line.
    ASSERT_EQ(pelkos_lines.size(), 1u) << said;
    // The start and the end of the line are checked separately, since the reason between them is
    // the library's own wording.
    EXPECT_EQ(pelkos_lines[0].rfind("pelko: no audio device (ALSA: ", 0), 0u) << said;
    EXPECT_NE(pelkos_lines[0].find("): the game plays on without sound"), std::string::npos) << said;
}

}  // namespace
