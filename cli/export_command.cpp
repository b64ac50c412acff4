/*
 * Runs the separate export program and passes on its output and exit code. RunExport settles the
 * options and the program's path; RunProgram starts it with two pipes as its standard output and
 * error, Forward copies from those until both close, and WaitFor collects the exit code. The steps
 * after the start must keep that order, or the tool can hang.
 */
#include "export_command.h"

#include "command_io.h"
#include "command_usage.h"
#include "commands.h"
#include "end_signals.h"
#include "export_options.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef CMQ_EXPORT_PROGRAM
#error "CMQ_EXPORT_PROGRAM must be defined by the build"
#endif

extern char** environ;

namespace cmq::cli {
namespace {

// Owns both ends of a pipe, with -1 for an end that is closed or was never opened. It cannot be
// copied, as two owners would close the same descriptor twice.
struct Pipe {
    int Read = -1;
    int Write = -1;

    Pipe() {
        int ends[2];
        // O_CLOEXEC closes these descriptors in the started program; the copies dup2 makes on its
        // standard output and error do not carry the flag and stay open.
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            Read = ends[0];
            Write = ends[1];
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    bool Open() const { return Read >= 0; }
    // Storing -1 makes a second close do nothing, so the destructor can follow an earlier
    // CloseWrite.
    void CloseRead() { Read = Close(Read); }
    void CloseWrite() { Write = Close(Write); }

  private:
    static int Close(int fd) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
};

// Copies what the program writes to out and err as it comes, until it closes both.
void Forward(Pipe& fromOut, Pipe& fromErr, std::ostream& out, std::ostream& err) {
    pollfd ends[2] = {{fromOut.Read, POLLIN, 0}, {fromErr.Read, POLLIN, 0}};
    std::ostream* targets[2] = {&out, &err};
    char buffer[4096];
    while (ends[0].fd >= 0 || ends[1].fd >= 0) {
        if (::poll(ends, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // poll skips a negative descriptor. revents is tested as a whole, since a closed pipe
            // may report POLLHUP without POLLIN and still needs the read that returns 0.
            if (ends[i].fd < 0 || ends[i].revents == 0) {
                continue;
            }
            const ssize_t n = ::read(ends[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                targets[i]->write(buffer, n);
            } else if (n == 0 || errno != EINTR) {
                ends[i].fd = -1;
            }
        }
    }
    out.flush();
    err.flush();
}

int WaitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A program ended by a signal has no exit code and gives -1, as a failed wait does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program's exit code, or -1 once err has been told why it did not end by itself.
int RunProgram(const std::string& program, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err) {
    Pipe fromOut;
    Pipe fromErr;
    if (!fromOut.Open() || !fromErr.Open()) {
        ReportError(err, "Cannot run " + program + ": " + std::strerror(errno));
        return -1;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fromOut.Write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromErr.Write, STDERR_FILENO);
    // The program ends with the tool; it checks that the tool it was started by still runs.
    std::vector<std::string> variables{std::string(ExportParentVariable) + "=" +
                                       std::to_string(::getpid())};
    std::vector<char*> env{variables[0].data()};
    for (char** e = environ; *e != nullptr; ++e) {
        env.push_back(*e);
    }
    env.push_back(nullptr);
    pid_t child = -1;
    const int spawned =
        ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // posix_spawn returns the error number instead of setting errno.
        ReportError(err, "Cannot run " + program + ": " + std::strerror(spawned));
        return -1;
    }
    ForwardSignalsTo(child);
    // While the tool holds a write end, read never returns 0 and Forward would not end.
    fromOut.CloseWrite();
    fromErr.CloseWrite();
    Forward(fromOut, fromErr, out, err);
    // Waiting before reading could hang both, as the program blocks once a pipe is full.
    const int code = WaitFor(child);
    // Once reaped, the child's number can go to another process, so 0 takes its place.
    ForwardSignalsTo(0);
    EndIfSignalled();
    if (code < 0) {
        ReportError(err, program + " ended without finishing the export");
    }
    return code;
}

} // namespace

std::string ExportProgramBesideTool() {
    std::error_code failed;
    const std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
        return {};
    }
    // With the tool at /opt/bin/tool and ../lib/x as CMQ_EXPORT_PROGRAM, this gives /opt/lib/x;
    // the dots are folded as text, without touching the disk.
    return (tool.parent_path() / CMQ_EXPORT_PROGRAM).lexically_normal().string();
}

int RunExport(const Invocation& invocation) {
    const Arguments& args = invocation.Args;
    const auto output = args.Value("-o");
    if (!FormatFromPath(*output)) {
        return UsageError(invocation, "the output must end in .gif or .webp: " + *output);
    }
    const auto game = ChosenGame(invocation);
    if (!game) {
        return ExitUsage;
    }
    const auto& chosen = invocation.Surroundings.ExportProgram;
    const std::string program = chosen ? *chosen : ExportProgramBesideTool();
    if (program.empty()) {
        ReportError(invocation.Err,
                    "Cannot find the export program beside " + std::string(ProgramName));
        return ExitFailure;
    }
    // The values go by position, so their order is fixed with the program. The last is the rate
    // ChosenGame settled on, so it is a number even when --maxfps was not given.
    const int code =
        RunProgram(program,
                   {args.Positionals[0], *output, *args.Value("--pace"), *args.Value("--engine"),
                    *args.Value("--scale"), std::to_string(game->MaxFps)},
                   invocation.Out, invocation.Err);
    return code < 0 ? ExitFailure : code;
}

} // namespace cmq::cli
