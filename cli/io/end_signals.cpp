/*
 * Lets SIGINT, SIGTERM and SIGHUP end the process only after temporaries are removed. With no
 * child set, the handler ends it at once. With one, it passes the signal on and leaves the number
 * in pendingSignal, which EndIfSignalled acts on after the wait.
 */
#include "end_signals.h"

#include "file_io.h"

#include <atomic>
#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace cmq::cli {
namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<pid_t> forwardTo{0};
volatile std::sig_atomic_t pendingSignal = 0;

// Raises the signal again under its default action, so the parent sees a death by signal and not
// an ordinary exit.
void EndNow(int number) {
    std::signal(number, SIG_DFL);
    ::raise(number);
}

void OnEndingSignal(int number) {
    RemoveLiveTemporaries();
    const pid_t child = forwardTo.load();
    if (child > 0) {
        ::kill(child, number);
        pendingSignal = number;
        return;
    }
    EndNow(number);
}

} // namespace

void EndCleanlyOnSignals() {
    struct sigaction action {};
    action.sa_handler = &OnEndingSignal;
    // All three are blocked while the handler runs, so a second one cannot interrupt the cleanup.
    sigemptyset(&action.sa_mask);
    for (const int number : EndingSignals) {
        sigaddset(&action.sa_mask, number);
    }
    for (const int number : EndingSignals) {
        ::sigaction(number, &action, nullptr);
    }
}

void ForwardSignalsTo(pid_t child) {
    forwardTo.store(child);
}

void EndIfSignalled() {
    if (const int number = pendingSignal; number != 0) {
        EndNow(number);
    }
}

void EndWithParent(pid_t expectedParent) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that died before the line above leaves no one to send the signal.
    if (expectedParent != 0 && ::getppid() != expectedParent) {
        ::raise(SIGTERM);
    }
}

} // namespace cmq::cli
