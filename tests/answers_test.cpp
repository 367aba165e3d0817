// Runs the built program as a child process, with its standard streams set up
// as each case needs, and checks what reaches them and how the process ends.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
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

int check(int rc, const char *what)
{
    if (rc < 0) {
        throw std::system_error(errno, std::generic_category(), what);
    }
    return rc;
}

// The posix_spawn family returns the error number instead of setting errno.
void check_spawn(int rc, const char *what)
{
    if (rc != 0) {
        throw std::system_error(rc, std::generic_category(), what);
    }
}

class Fd {
  public:
    Fd() = default;
    // Keeps the descriptor clear of 0, 1 and 2, which the test runner itself
    // may have been started without, so that moving it there in the child
    // never collides with another.
    explicit Fd(int fd) : fd_(check(fcntl(check(fd, "open"), F_DUPFD_CLOEXEC, 3), "fcntl"))
    {
        close(fd);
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
    check(pipe2(fds.data(), flags), "pipe2");
    return {Fd(fds[0]), Fd(fds[1])};
}

// Reads to end of file, noting the size of each read.
std::string drain(const Fd &fd, std::vector<std::size_t> *reads = nullptr)
{
    std::string all;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t n = read(fd.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (check(static_cast<int>(n), "read") == 0) {
            return all;
        }
        all.append(buffer.data(), static_cast<std::size_t>(n));
        if (reads != nullptr) {
            reads->push_back(static_cast<std::size_t>(n));
        }
    }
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

enum class Input { null, closed, data };

enum class Output {
    pipe,
    packets,   // a packet-mode pipe: each write arrives as one read
    file,      // a regular file
    closed,    // descriptor 1 not open at all
    full,      // /dev/full: every write fails with ENOSPC
    read_only, // open, but not for writing: every write fails with EBADF
    no_reader, // a pipe whose read end is already closed: EPIPE and SIGPIPE
};

bool captured(Output output)
{
    return output == Output::pipe || output == Output::packets || output == Output::file;
}

struct Case {
    std::string name;
    Input input = Input::null;
    Output output = Output::pipe;
    std::vector<std::string> args{};
    std::optional<std::vector<std::string>> env{}; // unset: the test runner's own
};

// Names the case in test output, instead of dumping its bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

struct Result {
    std::string status;
    std::string out;
    std::vector<std::size_t> reads;
    std::string err;
};

class SpawnSetup {
  public:
    SpawnSetup()
    {
        check_spawn(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
        check_spawn(posix_spawnattr_init(&attr), "posix_spawnattr_init");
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
        check_spawn(posix_spawn_file_actions_addopen(&actions, fd, path, flags, 0),
                    "posix_spawn_file_actions_addopen");
    }
    void close(int fd)
    {
        check_spawn(posix_spawn_file_actions_addclose(&actions, fd),
                    "posix_spawn_file_actions_addclose");
    }
    void move(const Fd &from, int to)
    {
        check_spawn(posix_spawn_file_actions_adddup2(&actions, from.get(), to),
                    "posix_spawn_file_actions_adddup2");
    }
    // The child starts with SIGPIPE at its default action and nothing blocked,
    // whatever the test runner was started with.
    void default_signals()
    {
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        sigset_t none;
        sigemptyset(&none);
        check_spawn(posix_spawnattr_setsigdefault(&attr, &pipe_signal),
                    "posix_spawnattr_setsigdefault");
        check_spawn(posix_spawnattr_setsigmask(&attr, &none), "posix_spawnattr_setsigmask");
        check_spawn(posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK),
                    "posix_spawnattr_setflags");
    }
    pid_t spawn(const char *path, char *const *argv, char *const *envp)
    {
        pid_t pid = 0;
        check_spawn(posix_spawn(&pid, path, &actions, &attr, argv, envp), "posix_spawn");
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

Result run(const Case &c)
{
    SpawnSetup setup;
    setup.default_signals();

    Fd input;
    switch (c.input) {
    case Input::null:
        setup.open(0, "/dev/null", O_RDONLY);
        break;
    case Input::closed:
        setup.close(0);
        break;
    case Input::data: {
        Pipe p = make_pipe();
        constexpr std::string_view text = "3 2 1\nanswer1 == 0\n";
        check(static_cast<int>(write(p.write.get(), text.data(), text.size())), "write");
        input = std::move(p.read);
        setup.move(input, 0);
        break;
    }
    }

    Pipe out;
    Fd file;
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
        file = Fd(mkstemp(path.data()));
        check(unlink(path.c_str()), "unlink");
        setup.move(file, 1);
        break;
    }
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
    }

    Pipe err = make_pipe();
    setup.move(err.write, 2);

    std::vector<std::string> args{ANSWERS_PROGRAM};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char *> argv = pointers(args);
    std::vector<std::string> env = c.env.value_or(std::vector<std::string>{});
    std::vector<char *> envp = pointers(env);

    const pid_t pid = setup.spawn(ANSWERS_PROGRAM, argv.data(), c.env ? envp.data() : environ);
    // Only the child may hold the write ends now, so the reads below end when
    // it does.
    out.write.reset();
    err.write.reset();

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "waitpid");
        }
    }

    // The report is far smaller than a pipe holds, so reading only after the
    // child has ended cannot block it.
    Result r;
    r.status = describe(status);
    if (out.read.get() >= 0) {
        r.out = drain(out.read, &r.reads);
    }
    if (file.get() >= 0) {
        check(static_cast<int>(lseek(file.get(), 0, SEEK_SET)), "lseek");
        r.out = drain(file);
    }
    r.err = drain(err.read);
    return r;
}

class Run : public testing::TestWithParam<Case> {};

TEST_P(Run, ExitsZeroSilentlyWithTheWholeReport)
{
    const Case &c = GetParam();
    const Result r = run(c);
    EXPECT_EQ(r.status, "exit status 0");
    EXPECT_EQ(r.err, "") << "nothing may reach standard error";
    if (captured(c.output)) {
        EXPECT_EQ(r.out, report);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Run,
    testing::Values(
        Case{.name = "plain"},
        Case{.name = "arguments_ignored", .args = {"--help", "--version", "-x", "", "answer1"}},
        Case{.name = "stdin_closed", .input = Input::closed},
        Case{.name = "stdin_with_data", .input = Input::data},
        Case{.name = "empty_environment", .env = std::vector<std::string>{}},
        Case{.name = "foreign_locale",
             .env = std::vector<std::string>{"LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8",
                                             "LC_NUMERIC=de_DE.UTF-8"}},
        Case{.name = "stdout_to_file", .output = Output::file},
        Case{.name = "stdout_packet_pipe", .output = Output::packets},
        Case{.name = "stdout_closed", .output = Output::closed},
        Case{.name = "stdout_full_device", .output = Output::full},
        Case{.name = "stdout_read_only", .output = Output::read_only},
        Case{.name = "stdout_reader_gone", .output = Output::no_reader},
        Case{.name = "everything_closed", .input = Input::closed, .output = Output::closed}),
    [](const testing::TestParamInfo<Case> &param) { return param.param.name; });

// In packet mode every write stays a read of its own, so a missing flush shows
// as fewer, larger reads.
TEST(Report, WritesEachLineAsItsOwnWrite)
{
    const Result r = run(Case{.name = "packets", .output = Output::packets});
    EXPECT_EQ(r.reads, (std::vector<std::size_t>{13, 13, 13, 13, 13, 13, 22}));
    EXPECT_EQ(r.out, report);
    EXPECT_EQ(r.status, "exit status 0");
}

} // namespace
