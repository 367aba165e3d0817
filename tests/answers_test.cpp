// Runs the built program as a child process, with its standard streams set up
// as each case needs, and checks what reaches them and how the process ends.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view report = "answer1 == 1\n"
                                    "answer2 == 1\n"
                                    "answer3 == 1\n"
                                    "answer4 == 1\n"
                                    "answer5 == 1\n"
                                    "answer6 == 1\n"
                                    "Is everything true? 1\n";

// Far longer than the program needs even under valgrind, and short enough
// that a program that hangs fails the test in seconds.
constexpr std::chrono::seconds deadline{5};

// For the calls that return -1 and set errno when they fail.
int check_errno(int rc, const char *what)
{
    if (rc < 0) {
        throw std::system_error(errno, std::generic_category(), what);
    }
    return rc;
}

// For the calls that return an error number, or 0 when they succeed.
void check_returned(int rc, const char *what)
{
    if (rc != 0) {
        throw std::system_error(rc, std::generic_category(), what);
    }
}

class Fd {
  public:
    Fd() = default;
    // Takes FD, as CALL returned it, and keeps it clear of 0, 1 and 2,
    // which the test runner itself may have been started without, so that
    // moving it there in the child never collides with another.
    Fd(int fd, const char *call)
    {
        check_errno(fd, call);
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        const int error = errno;
        close(fd);
        if (moved < 0) {
            throw std::system_error(error, std::generic_category(), "fcntl");
        }
        fd_ = moved;
    }
    Fd(Fd &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        reset();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd()
    {
        reset();
    }

    [[nodiscard]] int get() const
    {
        return fd_;
    }
    void reset()
    {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
};

Pipe make_pipe(int flags = 0)
{
    std::array<int, 2> fds{};
    check_errno(pipe2(fds.data(), flags), "pipe2");
    return {.read = Fd(fds[0], "pipe2"), .write = Fd(fds[1], "pipe2")};
}

struct Terminal {
    Fd master;
    Fd slave;
};

// A pseudo-terminal in raw mode, so that what the program writes arrives
// unchanged rather than with each line feed turned into CR LF.
Terminal make_terminal()
{
    Fd master(posix_openpt(O_RDWR | O_NOCTTY), "posix_openpt");
    check_errno(grantpt(master.get()), "grantpt");
    check_errno(unlockpt(master.get()), "unlockpt");
    std::array<char, 64> name{};
    check_returned(ptsname_r(master.get(), name.data(), name.size()), "ptsname_r");
    Fd slave(open(name.data(), O_RDWR | O_NOCTTY), "open");
    termios mode{};
    check_errno(tcgetattr(slave.get(), &mode), "tcgetattr");
    cfmakeraw(&mode);
    check_errno(tcsetattr(slave.get(), TCSANOW, &mode), "tcsetattr");
    return {.master = std::move(master), .slave = std::move(slave)};
}

std::string describe(int status)
{
    if (WIFEXITED(status)) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "status " + std::to_string(status);
}

// Bytes as a failure shows them: quoted, escaped, and cut short when long.
std::string shown(std::string_view bytes)
{
    constexpr std::size_t most = 200;
    std::string s = testing::PrintToString(std::string(bytes.substr(0, most)));
    if (bytes.size() > most) {
        s += "... (" + std::to_string(bytes.size()) + " bytes in all)";
    }
    return s;
}

// The line of TEXT that holds byte AT, without its line feed.
std::string_view line_at(std::string_view text, std::size_t at)
{
    const std::size_t start = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// A predicate-formatter that compares what reached STREAM with what should
// have, and says first where they part: which line differs, or where one of
// them stops.
auto same_bytes(std::string_view stream)
{
    return [stream](const char * /*got_expression*/, const char * /*want_expression*/,
                    std::string_view got, std::string_view want) {
        if (got == want) {
            return testing::AssertionSuccess();
        }
        const auto [got_end, want_end] = std::ranges::mismatch(got, want);
        const auto at = static_cast<std::size_t>(got_end - got.begin());
        const auto line = std::count(want.begin(), want_end, '\n') + 1;
        testing::AssertionResult failure = testing::AssertionFailure();
        failure << stream;
        if (at == got.size()) {
            failure << " stops after " << got.size() << " of the " << want.size()
                    << " bytes, in line " << line << ", which should be "
                    << shown(line_at(want, at));
        } else if (at == want.size()) {
            failure << " holds " << got.size() - want.size() << " bytes more than the "
                    << want.size() << " it should, from line " << line << ": "
                    << shown(got.substr(at));
        } else {
            failure << " differs in line " << line << ": " << shown(line_at(got, at))
                    << " where it should be " << shown(line_at(want, at));
        }
        return failure << "\n  got  " << shown(got) << "\n  want " << shown(want);
    };
}

enum class Input : std::uint8_t {
    null,     // /dev/null
    closed,   // descriptor 0 not open at all
    data,     // a pipe holding a few lines, then its end
    endless,  // a pipe that never ends: the test keeps its write end open
    terminal, // the same pseudo-terminal as standard output
};

enum class Output : std::uint8_t {
    pipe,
    packets,   // a packet-mode pipe: each write arrives as one read
    file,      // a regular file
    terminal,  // a pseudo-terminal, as when run from a shell
    closed,    // descriptor 1 not open at all
    full,      // /dev/full: every write fails with ENOSPC
    read_only, // open, but not for writing: every write fails with EBADF
    no_reader, // a pipe whose read end is already closed: EPIPE and SIGPIPE
    full_pipe, // a non-blocking pipe with no room left: EAGAIN
};

// Values other than the program's own, so that a program that read its
// integers from standard input would print another report.
constexpr std::string_view input_text = "7 5 -3\nanswer1 == 0\n";

struct Case {
    std::string name;
    Input input = Input::null;
    Output output = Output::pipe;
    // g++ 12 warns of a member that a designated initializer leaves out,
    // unless the member has an initializer of its own.
    std::vector<std::string> args{}; // NOLINT(readability-redundant-member-init)
    // Unset: the test runner's own.
    std::optional<std::vector<std::string>> env{}; // NOLINT(readability-redundant-member-init)
    // A file size limit (RLIMIT_FSIZE, in bytes) for the child alone.
    std::optional<std::size_t> file_size_limit{}; // NOLINT(readability-redundant-member-init)
};

// What standard output should hold: the report, or as much of it as a file
// size limit lets through, or nothing where a pipe is full from the start.
std::string_view expected(const Case &c)
{
    if (c.output == Output::full_pipe) {
        return "";
    }
    return report.substr(0, c.file_size_limit.value_or(report.size()));
}

// Names the case in test output, instead of dumping its bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

struct Result {
    std::string status; // how the process ended, or how it was stuck
    // What reached standard output, where it can be seen: not where it is
    // closed, a device, or a pipe whose reader has gone.
    std::optional<std::string> out;
    std::vector<std::size_t> reads;
    std::string err;
    int unread = 0; // bytes still waiting in a standard input pipe at the end
};

class SpawnSetup {
  public:
    SpawnSetup()
    {
        check_returned(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
        check_returned(posix_spawnattr_init(&attr), "posix_spawnattr_init");
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;
    ~SpawnSetup()
    {
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }

    void open(int fd, const char *path, int flags)
    {
        check_returned(posix_spawn_file_actions_addopen(&actions, fd, path, flags, 0),
                       "posix_spawn_file_actions_addopen");
    }
    void close(int fd)
    {
        check_returned(posix_spawn_file_actions_addclose(&actions, fd),
                       "posix_spawn_file_actions_addclose");
    }
    void move(const Fd &from, int to)
    {
        check_returned(posix_spawn_file_actions_adddup2(&actions, from.get(), to),
                       "posix_spawn_file_actions_adddup2");
    }
    // The child starts with SIGPIPE and SIGXFSZ at their default actions,
    // which end the process, and nothing blocked, whatever the test runner
    // was started with.
    void default_signals()
    {
        sigset_t write_signals;
        sigemptyset(&write_signals);
        sigaddset(&write_signals, SIGPIPE);
        sigaddset(&write_signals, SIGXFSZ);
        sigset_t none;
        sigemptyset(&none);
        check_returned(posix_spawnattr_setsigdefault(&attr, &write_signals),
                       "posix_spawnattr_setsigdefault");
        check_returned(posix_spawnattr_setsigmask(&attr, &none), "posix_spawnattr_setsigmask");
        check_returned(
            posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK),
            "posix_spawnattr_setflags");
    }
    pid_t spawn(const char *path, char *const *argv, char *const *envp)
    {
        pid_t pid = 0;
        check_returned(posix_spawn(&pid, path, &actions, &attr, argv, envp), "posix_spawn");
        return pid;
    }

  private:
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attr{};
};

std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> result(strings.size() + 1, nullptr);
    std::ranges::transform(strings, result.begin(), [](std::string &s) { return s.data(); });
    return result;
}

using Clock = std::chrono::steady_clock;

// Reads standard output (unless it is not to be read, -1) and standard error
// as the child writes them, so that no amount of output can block it, until
// both have ended. Returns false if the deadline comes first.
bool collect(int out, int err, Result &r, Clock::time_point end)
{
    std::array<pollfd, 2> fds{pollfd{.fd = out, .events = POLLIN, .revents = 0},
                              pollfd{.fd = err, .events = POLLIN, .revents = 0}};
    std::string unread; // never written: poll skips a descriptor of -1
    if (out >= 0) {
        r.out.emplace();
    }
    const std::array<std::string *, 2> bytes{r.out ? &*r.out : &unread, &r.err};
    std::array<char, 65536> buffer{};
    // poll skips a negative descriptor, so one that has ended is set to -1.
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        const int ready = poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        check_errno(ready, "poll");
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds.at(i).fd < 0 || fds.at(i).revents == 0) {
                continue;
            }
            const ssize_t n = read(fds.at(i).fd, buffer.data(), buffer.size());
            if (n > 0) {
                bytes.at(i)->append(buffer.data(), static_cast<std::size_t>(n));
                if (i == 0) {
                    r.reads.push_back(static_cast<std::size_t>(n));
                }
            } else if (n == 0 || errno == EIO) {
                // A terminal's master side reports the end as EIO.
                fds.at(i).fd = -1;
            } else if (errno != EINTR) {
                check_errno(-1, "read");
            }
        }
    }
    return true;
}

// Writes to a non-blocking pipe until no byte more fits, and says how many
// went in.
std::size_t fill(const Fd &pipe)
{
    std::size_t filled = 0;
    const std::string block(4096, 'x');
    // Smaller and smaller writes, down to one byte, take up any room that a
    // larger one would not fit in.
    for (std::size_t size = block.size(); size > 0;) {
        const ssize_t n = write(pipe.get(), block.data(), size);
        if (n > 0) {
            filled += static_cast<std::size_t>(n);
        } else if (errno == EAGAIN) {
            size /= 2;
        } else if (errno != EINTR) {
            check_errno(-1, "write");
        }
    }
    return filled;
}

// All that a non-blocking pipe holds now.
std::string drain(const Fd &pipe)
{
    std::string all;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t n = read(pipe.get(), buffer.data(), buffer.size());
        if (n > 0) {
            all.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n == 0 || errno == EAGAIN) {
            return all;
        } else if (errno != EINTR) {
            check_errno(-1, "read");
        }
    }
}

std::string contents(const Fd &file)
{
    std::string all;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = pread(file.get(), buffer.data(), buffer.size(), std::ssize(all));
        if (check_errno(static_cast<int>(n), "pread") == 0) {
            return all;
        }
        all.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

// Its streams have ended, so the child is on its way out.
std::optional<int> reap(pid_t pid, Clock::time_point end)
{
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return status;
        }
        if (done < 0 && errno != EINTR) {
            check_errno(-1, "waitpid");
        }
        if (Clock::now() >= end) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// What a stuck child is waiting in, as the kernel shows it (the system call
// numbers are x86-64's).
std::string stuck_in(pid_t pid)
{
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string first;
    if (!(syscall >> number >> first)) {
        return "running";
    }
    const std::string fd = std::to_string(std::stol(first, nullptr, 16));
    switch (number) {
    case 0:
        return "blocked reading descriptor " + fd;
    case 1:
        return "blocked writing descriptor " + fd;
    default:
        return "blocked in system call " + std::to_string(number);
    }
}

Result run(const Case &c)
{
    SpawnSetup setup;
    setup.default_signals();

    Terminal terminal;
    if (c.input == Input::terminal || c.output == Output::terminal) {
        terminal = make_terminal();
    }

    Pipe in;
    switch (c.input) {
    case Input::null:
        setup.open(0, "/dev/null", O_RDONLY);
        break;
    case Input::closed:
        setup.close(0);
        break;
    case Input::data:
        in = make_pipe();
        check_errno(static_cast<int>(write(in.write.get(), input_text.data(), input_text.size())),
                    "write");
        in.write.reset();
        setup.move(in.read, 0);
        break;
    case Input::endless:
        // The write end stays open here until the case is over.
        in = make_pipe();
        setup.move(in.read, 0);
        break;
    case Input::terminal:
        setup.move(terminal.slave, 0);
        break;
    }

    Pipe out;
    Fd file;
    std::size_t filled = 0;
    switch (c.output) {
    case Output::pipe:
        out = make_pipe();
        setup.move(out.write, 1);
        break;
    case Output::packets:
        out = make_pipe(O_DIRECT);
        setup.move(out.write, 1);
        break;
    case Output::file: {
        std::string path = testing::TempDir() + "answers-out-XXXXXX";
        file = Fd(mkstemp(path.data()), "mkstemp");
        check_errno(unlink(path.c_str()), "unlink");
        setup.move(file, 1);
        break;
    }
    case Output::terminal:
        out.read = std::move(terminal.master);
        setup.move(terminal.slave, 1);
        break;
    case Output::closed:
        setup.close(1);
        break;
    case Output::full:
        setup.open(1, "/dev/full", O_WRONLY);
        break;
    case Output::read_only:
        setup.open(1, "/dev/null", O_RDONLY);
        break;
    case Output::no_reader:
        out = make_pipe();
        out.read.reset();
        setup.move(out.write, 1);
        break;
    case Output::full_pipe:
        out = make_pipe(O_NONBLOCK);
        filled = fill(out.write);
        setup.move(out.write, 1);
        break;
    }

    Pipe err = make_pipe();
    setup.move(err.write, 2);

    // prlimit sets the limit in its own process and then becomes the program,
    // so the test runner's output is never limited.
    std::vector<std::string> args;
    if (c.file_size_limit) {
        args = {PRLIMIT_PROGRAM, "--fsize=" + std::to_string(*c.file_size_limit), "--"};
    }
    args.emplace_back(ANSWERS_PROGRAM);
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char *> argv = pointers(args);
    std::vector<std::string> env = c.env.value_or(std::vector<std::string>{});
    std::vector<char *> envp = pointers(env);

    const Clock::time_point end = Clock::now() + deadline;
    const pid_t pid = setup.spawn(argv.front(), argv.data(), c.env ? envp.data() : environ);
    // Only the child may hold the writing ends now, so the streams end when
    // it does.
    out.write.reset();
    err.write.reset();
    terminal.slave.reset();

    Result r;
    std::optional<int> status;
    // The full pipe is left alone while the child runs: reading it would make
    // room.
    const int read_out = c.output == Output::full_pipe ? -1 : out.read.get();
    if (collect(read_out, err.read.get(), r, end)) {
        status = reap(pid, end);
    }
    if (status) {
        r.status = describe(*status);
    } else {
        r.status = "still running after " + std::to_string(deadline.count()) + " s, " +
                   stuck_in(pid) + ", so killed";
        check_errno(kill(pid, SIGKILL), "kill");
        check_errno(waitpid(pid, nullptr, 0), "waitpid");
    }

    if (file.get() >= 0) {
        r.out = contents(file);
    }
    if (c.output == Output::full_pipe) {
        r.out = drain(out.read).substr(filled);
    }
    if (c.input == Input::data) {
        check_errno(ioctl(in.read.get(), FIONREAD, &r.unread), "ioctl FIONREAD");
    }
    return r;
}

class Run : public testing::TestWithParam<Case> {};

// Whatever becomes of its output, the program exits 0 and says nothing on
// standard error; where the output is read, it holds the whole report, or
// all of it that a file size limit lets through.
TEST_P(Run, ExitsZeroSilentlyWritingAllThatFits)
{
    const Case &c = GetParam();
    const Result r = run(c);
    EXPECT_EQ(r.status, "exit status 0")
        << "standard output: " << shown(r.out.value_or("")) << "\nstandard error: " << shown(r.err);
    EXPECT_PRED_FORMAT2(same_bytes("standard error"), r.err, "");
    if (r.out) {
        EXPECT_PRED_FORMAT2(same_bytes("standard output"), *r.out, expected(c));
    }
    if (c.input == Input::data) {
        EXPECT_EQ(r.unread, input_text.size()) << "standard input must be left unread";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Run,
    testing::Values(
        Case{.name = "plain"},
        Case{.name = "arguments_ignored", .args = {"--help", "--version", "-x", "", "answer1"}},
        Case{.name = "stdin_closed", .input = Input::closed},
        Case{.name = "stdin_with_data", .input = Input::data},
        Case{.name = "stdin_never_ends", .input = Input::endless},
        Case{.name = "empty_environment", .env = std::vector<std::string>{}},
        // No system has this locale, so a program that built the user's locale
        // (std::locale("")) would throw here and abort.
        Case{.name = "locale_not_installed",
             .env = std::vector<std::string>{"LANG=xx_XX.UTF-8", "LC_ALL=xx_XX.UTF-8"}},
        Case{.name = "terminal", .input = Input::terminal, .output = Output::terminal},
        Case{.name = "stdout_to_file", .output = Output::file},
        // Past the limit a write fails with EFBIG and raises SIGXFSZ; 50 bytes
        // cut the fourth line short.
        Case{.name = "stdout_file_no_room", .output = Output::file, .file_size_limit = 0},
        Case{.name = "stdout_file_room_for_part", .output = Output::file, .file_size_limit = 50},
        Case{.name = "stdout_packet_pipe", .output = Output::packets},
        Case{.name = "stdout_closed", .output = Output::closed},
        Case{.name = "stdout_full_device", .output = Output::full},
        Case{.name = "stdout_read_only", .output = Output::read_only},
        Case{.name = "stdout_reader_gone", .output = Output::no_reader},
        // The program must not wait for room, nor try again: none of the
        // report arrives.
        Case{.name = "stdout_pipe_full", .output = Output::full_pipe},
        Case{.name = "everything_closed", .input = Input::closed, .output = Output::closed}),
    [](const testing::TestParamInfo<Case> &param) { return param.param.name; });

// In packet mode every write stays a read of its own, so a missing flush shows
// as fewer, larger reads, and a flush too many as more, smaller ones.
TEST(Report, WritesEachLineAsItsOwnWrite)
{
    const Result r = run(Case{.name = "packets", .output = Output::packets});
    EXPECT_PRED_FORMAT2(same_bytes("standard output"), r.out.value_or(""), report);
    EXPECT_EQ(r.reads, (std::vector<std::size_t>{13, 13, 13, 13, 13, 13, 22}))
        << "the sizes of the writes, each read whole from a packet-mode pipe";
    EXPECT_EQ(r.status, "exit status 0");
}

} // namespace
