// Start-up, idle frames and peak memory of the real pelko, run the way a user
// runs it, inside an Xvfb server of this program's own.
//
// Start-up is split at pelko's own log lines: each line is stamped when it
// reaches this program through a pipe (pelko flushes each one, except the
// SDL version line, which rides along with the next). The first presented
// frame and the CPU time of the frames after it come from a probe that is
// preloaded into pelko for the timed runs and wraps SDL_RenderPresent;
// pelko's own output is unchanged. Peak memory comes from separate runs
// without the probe. Every run ends the way closing the window does: SDL
// turns the SIGTERM sent here into a quit event.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PresentRecord.h"

namespace {

using pelko::bench::PresentRecord;

// With the defaults the idle figures cover presents 60 to 300, which is 240 frame intervals.
// parse() refuses values for which that span would be empty.
struct Options {
    std::string pelko = "./pelko";
    std::string probe = PELKO_PRESENT_PROBE_PATH;
    int runs = 10;
    int frames = 300;  // presents per timed run
    int warmup = 60;   // presents before the idle figures start
    int memory_runs = 3;
    double memory_seconds = 5.0;
};

// The same clock the probe stamps its presents with. It is shared by all processes, so report()
// can subtract a start time taken here from a present time taken inside pelko.
int64_t monotonicNsec() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "startup_bench: %s\n", message.c_str());
    std::exit(1);
}

// User plus system time of a process, from /proc, in nanoseconds.
int64_t processCpuNsec(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or a ')', so the fields
    // are counted from the last one. Adding 2 skips the parenthesis and the space after it and
    // lands on the state field.
    const size_t close = text.rfind(')');
    // A process that is already gone gives an empty text and counts as 0.
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // Fields after the command: state is field 3, utime 14 and stime 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) utime = std::stoll(field);
        if (index == 15) stime = std::stoll(field);
    }
    // The kernel counts in clock ticks. At 100 ticks a second one tick is 10,000,000 ns, so 3
    // ticks give 30 ms and the result moves in steps of 10 ms.
    return (utime + stime) * (1000000000LL / sysconf(_SC_CLK_TCK));
}

// Owns the X server process: the constructor returns once the display number is known, and the
// destructor stops and reaps the server. It has to outlive every run that draws on its display.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) fail("pipe failed");
        pid = fork();
        if (pid < 0) fail("fork failed");
        if (pid == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            // With -displayfd the server picks a free display itself and writes its number to this
            // descriptor. The pipe is made without O_CLOEXEC so that the descriptor survives the
            // exec.
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached when exec fails. _exit skips the exit handlers and the stdio buffers copied
            // from the parent, and the closing pipe then shows the parent an empty number.
            _exit(127);
        }
        // While the parent held its own copy of the write end, a server that died early would
        // never give end of file and the read below would hang.
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) fail("Xvfb gave no display");
        // A reply of "99" and a newline becomes ":99".
        display = ":" + number;
    }
    ~Xvfb() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    pid_t pid = -1;
    std::string display;
};

struct Line {
    int64_t at_nsec;  // since the run started
    std::string text;
};

// What one run of pelko left behind. Times in lines count from start_nsec, while the presents keep
// the raw monotonic clock.
struct Run {
    std::vector<Line> lines;
    std::vector<PresentRecord> presents;
    int64_t start_nsec = 0;
    int64_t xvfb_cpu_at_warmup = 0;
    int64_t xvfb_cpu_at_end = 0;
    long max_rss_kib = 0;
    // Neither an exit code (0 to 255) nor a negated signal number, so it can't be taken for the
    // result of a finished run.
    int exit_status = -1000;
    bool closed_line_seen = false;
};

// Runs pelko once. With a probe, ends it after `frames` presents; without,
// after `seconds` past "created sdl window".
Run runPelko(const Options& options, const Xvfb& xvfb, bool with_probe, double seconds) {
    int out[2], records[2] = {-1, -1};
    // O_CLOEXEC closes the child's original ends at the exec. The copy that dup2 puts on
    // descriptor 1 doesn't carry the flag, so pelko keeps its output. The record pipe is made
    // without the flag because the probe needs its write end after the exec.
    if (pipe2(out, O_CLOEXEC) != 0) fail("pipe failed");
    if (with_probe && pipe(records) != 0) fail("pipe failed");

    Run run;
    // Taken before the fork, so the start-up times include the fork, the exec and the dynamic
    // loading.
    run.start_nsec = monotonicNsec();
    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        dup2(out[1], 1);
        if (with_probe) {
            close(records[0]);
            setenv("LD_PRELOAD", options.probe.c_str(), 1);
            setenv("PELKO_PRESENT_PROBE_FD", std::to_string(records[1]).c_str(), 1);
        }
        execl(options.pelko.c_str(), options.pelko.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent's write ends must go, or neither pipe would reach end of file after pelko exits
    // and the loop would run into the deadline.
    close(out[1]);
    if (with_probe) close(records[1]);

    std::string pending;
    std::vector<char> record_bytes;
    bool terminated = false;
    int64_t window_at = -1;
    const int64_t deadline = run.start_nsec + 120'000'000'000LL;
    // poll skips an entry whose descriptor is negative. That covers a run without a probe and,
    // later, a pipe that has reached its end.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {with_probe ? records[0] : -1, POLLIN, 0}};
    // Goes on after the SIGTERM until both pipes are at their end, so the closing log lines and
    // the last records are still collected.
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        // The 20 ms timeout lets the checks at the end of the loop run even when pelko is silent,
        // as it may be during a memory run.
        const int ready = poll(fds, 2, 20);
        if (ready < 0 && errno != EINTR) fail("poll failed");
        // One stamp for everything this wake-up reads: lines that arrive in the same read get the
        // same time.
        const int64_t now = monotonicNsec();
        if (fds[0].fd >= 0 && (fds[0].revents & (POLLIN | POLLHUP))) {
            char buffer[4096];
            const ssize_t got = read(fds[0].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(fds[0].fd);
                fds[0].fd = -1;
            } else {
                pending.append(buffer, static_cast<size_t>(got));
                // A read can end in the middle of a line. From "a\nb" the line "a" is taken, and
                // "b" stays in pending until its newline comes.
                for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                    run.lines.push_back({now - run.start_nsec, pending.substr(0, end)});
                    if (run.lines.back().text == "created sdl window") window_at = now;
                    // Compared letter for letter, in this spelling. checkRun() refuses a run in
                    // which this line never came.
                    if (run.lines.back().text == "sdl window has been cosed") run.closed_line_seen = true;
                }
            }
        }
        if (fds[1].fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
            char buffer[4096];
            const ssize_t got = read(fds[1].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(fds[1].fd);
                fds[1].fd = -1;
            } else {
                record_bytes.insert(record_bytes.end(), buffer, buffer + got);
                // A read can bring several records or part of one, so whole records are taken off
                // the front and the rest waits. The memcpy avoids reading a record from a byte
                // buffer at an unsuitable alignment.
                while (record_bytes.size() >= sizeof(PresentRecord)) {
                    PresentRecord record;
                    std::memcpy(&record, record_bytes.data(), sizeof record);
                    record_bytes.erase(record_bytes.begin(), record_bytes.begin() + sizeof record);
                    run.presents.push_back(record);
                    // The count grows by one per record, so each of the two samples is taken once
                    // even when one read brings many records. They are taken when the record is
                    // read here, slightly after the present itself.
                    const int count = static_cast<int>(run.presents.size());
                    if (count == options.warmup) run.xvfb_cpu_at_warmup = processCpuNsec(xvfb.pid);
                    if (count == options.frames) run.xvfb_cpu_at_end = processCpuNsec(xvfb.pid);
                }
            }
        }
        // The signal is sent once. Presents made before pelko acts on it still arrive, so a run
        // can hold more than options.frames records.
        if (!terminated) {
            const bool enough = with_probe ? static_cast<int>(run.presents.size()) >= options.frames
                                           : window_at >= 0 && now - window_at >= static_cast<int64_t>(seconds * 1e9);
            if (enough) {
                kill(pid, SIGTERM);
                terminated = true;
            }
        }
        // The two minutes count from the start of the run, so a memory run's start-up, its
        // --memory-seconds and its shutdown must all fit in them.
        if (now > deadline) {
            kill(pid, SIGKILL);
            fail("pelko did not finish within two minutes");
        }
    }

    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
    // largest peak of all children reaped so far.
    if (wait4(pid, &status, 0, &usage) != pid) fail("wait4 failed");
    run.max_rss_kib = usage.ru_maxrss;
    // An exit with 3 gives 3 and a death by signal 11 gives -11, so a test against 0 catches both.
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return run;
}

struct Stats {
    double median, min, max;
};

// Takes a copy because it sorts. The values must not be empty, which parse() ensures by asking for
// at least one run of each kind.
Stats stats(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count takes the mean of the middle two: 1, 2, 3, 4 gives 2.5.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

std::string label(const std::string& text) {
    // A text of 50 bytes is cut to 41 and three dots; with the quotes that makes 46, which fits
    // the 48-wide column.
    std::string shown = text.size() > 44 ? text.substr(0, 41) + "..." : text;
    return "\"" + shown + "\"";
}

// Ends the program on a bad run, before its figures can reach a median. The count of presents also
// guarantees the records that report() later picks by index; memory runs have no probe and pass 0.
void checkRun(const Run& run, const char* kind, size_t presents_wanted) {
    if (run.presents.size() < presents_wanted) fail(std::string("a ") + kind + " run presented too few frames");
    if (run.exit_status != 0 || !run.closed_line_seen) {
        std::string shown;
        for (const Line& line : run.lines) shown += "\n  " + line.text;
        fail(std::string("a ") + kind + " run of pelko ended with status " + std::to_string(run.exit_status) +
             (run.closed_line_seen ? "" : " without \"sdl window has been cosed\"") + "; its output:" + shown);
    }
}

// The start-up stages of a run: its lines up to "created sdl window". What a
// game logs in its loop (a line a second, say) is no stage, and its count
// differs from run to run.
size_t stageCount(const Run& run) {
    for (size_t i = 0; i < run.lines.size(); ++i)
        if (run.lines[i].text == "created sdl window") return i + 1;
    return run.lines.size();
}

void report(const Options& options, const std::vector<Run>& runs, const std::vector<Run>& memory_runs) {
    const Run& first = runs.front();
    // Stages are matched by their position in the log, so each run needs the same number of them.
    // The labels come from the first run.
    const size_t stages = stageCount(first);
    for (const Run& run : runs)
        if (stageCount(run) != stages)
            fail("the runs printed different numbers of start-up lines; the stages can't be lined up");

    std::printf("start-up of %s, %d runs (median, min, max in ms since the process was started)\n",
                options.pelko.c_str(), options.runs);
    std::printf("%-48s %9s %9s %9s %11s\n", "stage ends with", "median", "min", "max", "stage (med)");
    double previous = 0;
    const auto row = [&](const std::string& name, const std::vector<double>& at_ms) {
        const Stats s = stats(at_ms);
        std::printf("%-48s %9.2f %9.2f %9.2f %11.2f\n", name.c_str(), s.median, s.min, s.max, s.median - previous);
        // The last column is the difference between neighbouring medians: 100 ms followed by 120
        // ms prints 20. The column therefore adds up to the median of the last row.
        previous = s.median;
    };
    for (size_t i = 0; i < stages; ++i) {
        std::vector<double> at_ms;
        for (const Run& run : runs) at_ms.push_back(static_cast<double>(run.lines[i].at_nsec) / 1e6);
        row(label(first.lines[i].text), at_ms);
    }
    std::vector<double> first_present_ms;
    for (const Run& run : runs)
        first_present_ms.push_back(static_cast<double>(run.presents.front().monotonic_nsec - run.start_nsec) / 1e6);
    row("first frame presented", first_present_ms);

    std::vector<double> wall, process_cpu, main_cpu, xvfb_cpu;
    for (const Run& run : runs) {
        const PresentRecord& from = run.presents[static_cast<size_t>(options.warmup - 1)];
        const PresentRecord& to = run.presents[static_cast<size_t>(options.frames - 1)];
        // Taken from the probe's own frame numbers: with the defaults, record 300 minus record 60
        // gives 240 frames to divide by.
        const double frames = static_cast<double>(to.frame - from.frame);
        wall.push_back(static_cast<double>(to.monotonic_nsec - from.monotonic_nsec) / frames / 1e6);
        process_cpu.push_back(static_cast<double>(to.process_cpu_nsec - from.process_cpu_nsec) / frames / 1e6);
        main_cpu.push_back(static_cast<double>(to.main_thread_cpu_nsec - from.main_thread_cpu_nsec) / frames / 1e6);
        // One 10 ms tick spread over 240 frames is about 0.04 ms, so smaller differences between
        // runs mean nothing here.
        xvfb_cpu.push_back(static_cast<double>(run.xvfb_cpu_at_end - run.xvfb_cpu_at_warmup) / frames / 1e6);
    }
    std::printf("\nidle frames %d to %d of each run (ms per frame: median, min, max)\n", options.warmup,
                options.frames);
    const auto idle = [](const char* name, const std::vector<double>& values) {
        const Stats s = stats(values);
        std::printf("%-48s %9.3f %9.3f %9.3f\n", name, s.median, s.min, s.max);
    };
    idle("wall time", wall);
    idle("CPU time of pelko, all threads", process_cpu);
    idle("CPU time of pelko's main thread", main_cpu);
    idle("CPU time of the Xvfb server (10 ms ticks)", xvfb_cpu);

    std::vector<double> rss;
    for (const Run& run : memory_runs) rss.push_back(static_cast<double>(run.max_rss_kib) / 1024.0);
    const Stats m = stats(rss);
    std::printf("\npeak resident memory of a normal run without the probe, %d runs of %.1f s in the loop\n",
                options.memory_runs, options.memory_seconds);
    std::printf("%-48s %9.1f %9.1f %9.1f\n", "MiB (median, min, max)", m.median, m.min, m.max);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the value, so the loop's own step then goes past it to the next option.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--pelko") options.pelko = value();
        else if (arg == "--probe") options.probe = value();
        else if (arg == "--runs") options.runs = std::stoi(value());
        else if (arg == "--frames") options.frames = std::stoi(value());
        else if (arg == "--warmup") options.warmup = std::stoi(value());
        else if (arg == "--memory-runs") options.memory_runs = std::stoi(value());
        else if (arg == "--memory-seconds") options.memory_seconds = std::stod(value());
        else
            fail("unknown argument " + arg +
                 "; known: --pelko PATH --probe PATH --runs N --frames N --warmup N --memory-runs N "
                 "--memory-seconds S");
    }
    // A warm-up of at least 1 keeps the index warmup - 1 valid, and more frames than warm-up keeps
    // the idle figures from dividing by zero.
    if (options.runs < 1 || options.memory_runs < 1 || options.warmup < 1 || options.frames <= options.warmup)
        fail("need --runs >= 1, --memory-runs >= 1 and --frames > --warmup >= 1");
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    // An ignored signal stays ignored across fork and exec, so pelko starts with it ignored too.
    // The probe's write to a closed pipe then returns an error, on which it stops recording,
    // instead of killing pelko.
    signal(SIGPIPE, SIG_IGN);
    Xvfb xvfb;
    // Set in this process so that each forked pelko inherits it. It replaces the caller's display,
    // while the sound driver below gives way to one the caller has set.
    setenv("DISPLAY", xvfb.display.c_str(), 1);
    // A machine without a sound device: SDL's own dummy driver stands in, as
    // in the tests.
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // One untimed run first, so that every timed run finds the files cached.
    checkRun(runPelko(options, xvfb, true, 0), "warm-up", static_cast<size_t>(options.frames));
    std::vector<Run> runs;
    for (int i = 0; i < options.runs; ++i) {
        runs.push_back(runPelko(options, xvfb, true, 0));
        checkRun(runs.back(), "timed", static_cast<size_t>(options.frames));
    }
    std::vector<Run> memory_runs;
    for (int i = 0; i < options.memory_runs; ++i) {
        // The seconds matter just here; the runs with a probe pass 0 because they end by their
        // count of presents.
        memory_runs.push_back(runPelko(options, xvfb, false, options.memory_seconds));
        checkRun(memory_runs.back(), "memory", 0);
    }
    report(options, runs, memory_runs);
    return 0;
}
