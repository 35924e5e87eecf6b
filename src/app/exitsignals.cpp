/*
 * A self-pipe carries the three termination signals into the event loop. The constructor opens the
 * pipe once per process, watches its read end with a socket notifier and installs onExitSignal for
 * each signal. The handler writes the signal number as one byte, and onReadable drains the pipe
 * and emits the last number it read. The destructor puts the saved handlers back, but only when
 * the constructor got as far as creating the notifier.
 */
#include "exitsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The pipe lives for the whole process: a signal may arrive while an object is being replaced.
int s_pipe[2] = {-1, -1};
constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};
// The handlers the constructor replaced, in the same order as kSignals.
struct sigaction s_previous[kSignals.size()];

extern "C" void onExitSignal(int signo) {
    const int savedErrno = errno;
    // A signal number is never 0, so onReadable can take a last byte of 0 to mean nothing was
    // read.
    const char byte = static_cast<char>(signo);
    // Only async-signal-safe calls here; a full pipe means a request is already waiting.
    [[maybe_unused]] ssize_t n = ::write(s_pipe[1], &byte, 1);
    errno = savedErrno;
}

bool openPipe() {
    if (s_pipe[0] >= 0)
        return true;
    if (::pipe(s_pipe) != 0)
        return false;
    // Non-blocking ends make the handler's write fail at once on a full pipe, and let the drain
    // loop stop once the pipe is empty. Close-on-exec keeps the pipe out of started programs.
    for (int fd : s_pipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}
} // namespace

ExitSignals::ExitSignals(QObject* parent) : QObject(parent) {
    if (!openPipe())
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ExitSignals::onReadable);
    struct sigaction sa {};
    sa.sa_handler = onExitSignal;
    sigemptyset(&sa.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &sa, &s_previous[i]);
}

ExitSignals::~ExitSignals() {
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &s_previous[i], nullptr);
}

void ExitSignals::onReadable() {
    char buffer[16];
    ssize_t n = 0;
    int last = 0;
    // Stops when read returns 0 or fails (EAGAIN once empty); only the last byte of the last chunk
    // counts.
    while ((n = ::read(s_pipe[0], buffer, sizeof buffer)) > 0)
        last = buffer[n - 1];
    if (last)
        emit requested(last);
}

#else

ExitSignals::ExitSignals(QObject* parent) : QObject(parent) {}
ExitSignals::~ExitSignals() = default;
void ExitSignals::onReadable() {}

#endif
