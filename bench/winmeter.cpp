// winmeter: starts a program and measures, from the X server's own events, how long it takes until N of
// its top-level windows are mapped and painted; then its peak memory, and how long it takes to end after
// SIGTERM.
//
//   winmeter -n N [--timeout S] [--idle S] [--cpu-of NAME:PID]... [--quiet MS] [--on-shown CMD] [--no-term]
//            [--skip-dialogs] -- program [args...]
//
// Nothing is polled on the X server. The meter selects SubstructureNotify on the root window, so that it
// hears of every new top-level window (CreateNotify) as soon as it exists, and then selects
// StructureNotify, PropertyChange and VisibilityChange on that window and puts a DAMAGE object (level
// NonEmpty) on it (see Meter::watch for a window the window manager maps before that). A window counts as
// one of the program's when its _NET_WM_PID is the pid of the child the meter started. It counts as shown
// when
//   - it is mapped (MapNotify),
//   - the window manager manages it (it sets WM_STATE: this leaves out tray icons, which the tray embeds,
//     and override-redirect windows, which are skipped at creation), and
//   - something was drawn into it (the first DamageNotify; the server's background fill does not count,
//     since the toolkits measured here give their windows no background), or it lies wholly beneath
//     other windows (VisibilityNotify FullyObscured), so that there is nothing of it to paint: where
//     hundreds of notes overlap, a program that maps them all before it paints never paints the hidden
//     ones, and the X server does not ask it to.
// The time of the N-th such window, from the moment before fork(), is the figure.
//
// With --skip-dialogs, windows whose _NET_WM_WINDOW_TYPE names a dialog are not among the N: a program
// that greets its start with a message box (Zovuzor, after it brought back a recovery journal) is measured
// until its N notes are shown, whether the box comes before the last of them or after. How many such
// windows were mapped and managed by the time the program was quiet is reported as dialogs_shown.
//
// With --quiet, the meter first waits until the --cpu-of processes (the X server, the window manager) have
// used no CPU tick for MS milliseconds: after a program with a thousand windows ended, they may go on
// clearing up for a minute, and the next start must not pay for that.
//
// Afterwards the meter waits until the program is quiet (no CPU tick in 300 ms), reads VmHWM from
// /proc/<pid>/status, optionally counts the CPU ticks of an idle period, sends SIGTERM and waits for the
// child to end. Results go to stdout as key=value lines; progress and errors to stderr. The moments of the
// start, of the N-th window shown and of the SIGTERM are given in CLOCK_MONOTONIC seconds as well, so that
// a profile recorded with that clock (perf record -k CLOCK_MONOTONIC) can be cut at them; --on-shown runs a
// shell command at once when the N-th window is shown, with WINMETER_PID set to the program's pid (for
// example "callgrind_control --dump=startup $WINMETER_PID").
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// steady_clock is CLOCK_MONOTONIC on Linux.
double monotonicSeconds(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

template <typename T> struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter<T>>;

struct Options {
    int count = 0;
    double timeoutS = 300;
    double idleS = 0;
    std::vector<std::pair<std::string, pid_t>> cpuOf; // other processes whose CPU time a start costs
    double quietMs = 0;
    const char* onShown = nullptr;
    bool term = true;
    bool skipDialogs = false;
    std::vector<char*> command;
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: winmeter -n N [--timeout S] [--idle S] [--cpu-of NAME:PID]... [--quiet MS] "
                         "[--on-shown CMD] [--no-term] [--skip-dialogs] -- program [args...]\n");
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    int i = 1;
    auto value = [&]() -> const char* {
        if (i + 1 >= argc)
            usage();
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-n")
            o.count = std::atoi(value());
        else if (a == "--timeout")
            o.timeoutS = std::atof(value());
        else if (a == "--idle")
            o.idleS = std::atof(value());
        else if (a == "--cpu-of") {
            const std::string v = value();
            const auto colon = v.find(':');
            if (colon == std::string::npos)
                usage();
            o.cpuOf.emplace_back(v.substr(0, colon), pid_t(std::atoi(v.c_str() + colon + 1)));
        } else if (a == "--quiet")
            o.quietMs = std::atof(value());
        else if (a == "--on-shown")
            o.onShown = value();
        else if (a == "--no-term")
            o.term = false;
        else if (a == "--skip-dialogs")
            o.skipDialogs = true;
        else if (a == "--") {
            ++i;
            break;
        } else
            usage();
    }
    for (; i < argc; ++i)
        o.command.push_back(argv[i]);
    o.command.push_back(nullptr);
    if (o.count <= 0 || o.command.size() < 2)
        usage();
    return o;
}

// CPU time of a process in clock ticks: user and system (fields 14 and 15 of /proc/<pid>/stat).
struct Ticks {
    long user = -1;
    long system = -1;
    long total() const { return user + system; }
};

Ticks readTicks(pid_t pid) {
    Ticks t;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    FILE* f = std::fopen(path, "r");
    if (!f)
        return t;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The command name may hold blanks and parentheses: the fields start after the last ')'.
    const char* p = std::strrchr(buf, ')');
    if (!p)
        return t;
    long fields[13] = {};
    // state, then ppid pgrp session tty_nr tpgid flags minflt cminflt majflt cmajflt utime stime
    if (std::sscanf(p + 2, "%*c %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &fields[0], &fields[1],
                    &fields[2], &fields[3], &fields[4], &fields[5], &fields[6], &fields[7], &fields[8],
                    &fields[9], &fields[10], &fields[11]) == 12) {
        t.user = fields[10];
        t.system = fields[11];
    }
    return t;
}

double ticksToMs(long ticks) {
    return 1000.0 * double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// A line "Key:   1234 kB" of /proc/<pid>/status, in KiB.
long statusKib(pid_t pid, const char* key) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    FILE* f = std::fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            value = std::atol(line + keyLength + 1);
            break;
        }
    }
    std::fclose(f);
    return value;
}

struct Window {
    bool pidPending = false;
    xcb_get_property_cookie_t pidCookie{};
    bool typePending = false;
    xcb_get_property_cookie_t typeCookie{};
    bool dialog = false;
    // What the window was like when our selection took effect (see Meter::watch).
    bool statePending = false;
    xcb_get_window_attributes_cookie_t attributesCookie{};
    xcb_get_property_cookie_t wmStateCookie{};
    bool ours = false;
    bool mapped = false;
    bool managed = false;
    bool painted = false;
    bool hidden = false; // fully obscured: nothing of it can be seen
    bool countedMapped = false;
    bool counted = false;
    bool countedDialog = false;
};

class Meter {
public:
    Meter(xcb_connection_t* c, xcb_window_t root, int count, bool skipDialogs)
        : m_c(c), m_root(root), m_count(count), m_skipDialogs(skipDialogs) {}

    bool init() {
        m_netWmPid = atom("_NET_WM_PID");
        m_wmState = atom("WM_STATE");
        if (m_skipDialogs) {
            m_netWmWindowType = atom("_NET_WM_WINDOW_TYPE");
            m_netWmWindowTypeDialog = atom("_NET_WM_WINDOW_TYPE_DIALOG");
        }
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!ext || !ext->present) {
            std::fprintf(stderr, "winmeter: the X server has no DAMAGE extension\n");
            return false;
        }
        m_damageEvent = ext->first_event + XCB_DAMAGE_NOTIFY;
        // The client must announce the version it speaks before it uses the extension.
        XcbReply<xcb_damage_query_version_reply_t> version(
            xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        if (!version) {
            std::fprintf(stderr, "winmeter: DAMAGE version query failed\n");
            return false;
        }
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        XcbReply<xcb_generic_error_t> error(xcb_request_check(
            m_c, xcb_change_window_attributes_checked(m_c, m_root, XCB_CW_EVENT_MASK, &mask)));
        if (error) {
            std::fprintf(stderr, "winmeter: cannot watch the root window\n");
            return false;
        }
        return true;
    }

    void start(pid_t pid, Clock::time_point t0) {
        m_pid = pid;
        m_t0 = t0;
    }

    // Handles every event there is now; returns false when the connection broke. Reading a reply also
    // reads the events that came before it into xcb's queue, where poll() on the socket does not see
    // them: no reply is read after the last look into the queue.
    bool drain() {
        for (;;) {
            while (xcb_generic_event_t* raw = xcb_poll_for_event(m_c)) {
                XcbReply<xcb_generic_event_t> e(raw);
                handle(e.get());
            }
            if (m_stateQueries.empty())
                break;
            const std::vector<xcb_window_t> queries = std::exchange(m_stateQueries, {});
            for (xcb_window_t id : queries)
                if (Window* w = find(id))
                    resolveState(id, *w);
        }
        return !xcb_connection_has_error(m_c);
    }

    int done() const { return m_done; }
    int hiddenCount() const { return m_hidden; }
    int lateCount() const { return m_late; }
    int dialogCount() const { return m_dialogs; }
    std::optional<double> firstMs, mappedMs, paintedMs;

private:
    xcb_atom_t atom(const char* name) {
        XcbReply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    void handle(xcb_generic_event_t* e) {
        const uint8_t type = e->response_type & 0x7f;
        if (type == 0)
            return; // an error: a window that was already gone when we asked about it
        if (type == m_damageEvent) {
            auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            if (Window* w = find(d->drawable))
                setFlag(d->drawable, *w, &Window::painted);
            return;
        }
        switch (type) {
        case XCB_CREATE_NOTIFY: {
            auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (c->parent == m_root && !c->override_redirect)
                watch(c->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            // Reported twice while the window is a child of the root (root and window both listen).
            auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (Window* w = find(m->window))
                setFlag(m->window, *w, &Window::mapped);
            break;
        }
        case XCB_VISIBILITY_NOTIFY: {
            auto* v = reinterpret_cast<xcb_visibility_notify_event_t*>(e);
            if (Window* w = find(v->window)) {
                w->hidden = v->state == XCB_VISIBILITY_FULLY_OBSCURED;
                if (w->hidden)
                    count(v->window, *w);
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
            Window* w = find(p->window);
            if (!w || p->state != XCB_PROPERTY_NEW_VALUE)
                break;
            if (p->atom == m_wmState)
                setFlag(p->window, *w, &Window::managed);
            else if (p->atom == m_netWmPid && !w->ours) {
                // Set after we first asked (rare): ask again and wait for the answer.
                resolvePid(*w);
                if (!w->ours) {
                    askPid(p->window, *w);
                    resolvePid(*w);
                }
                count(p->window, *w);
            } else if (m_skipDialogs && p->atom == m_netWmWindowType) {
                // Set after we first asked: the new value is read when the window is mapped and managed.
                askType(p->window, *w, true);
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            auto* d = reinterpret_cast<xcb_destroy_notify_event_t*>(e);
            if (Window* w = find(d->window)) {
                forget(*w);
                m_windows.erase(d->window);
            }
            break;
        }
        default:
            break;
        }
    }

    Window* find(xcb_window_t id) {
        auto it = m_windows.find(id);
        return it == m_windows.end() ? nullptr : &it->second;
    }

    // Called at CreateNotify. From the moment the server has our selection and the DAMAGE object, every
    // map, property change and paint of the window reaches us as an event. Until then the window manager
    // may already have mapped it, when the meter is slow to be scheduled: the window's state, asked for in
    // the same batch, tells (such a window counts as mapped when the answer is read, and as "late").
    // Five requests, no waiting: the replies are read after the events queued meanwhile.
    void watch(xcb_window_t id) {
        Window& w = m_windows[id];
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
                              XCB_EVENT_MASK_VISIBILITY_CHANGE;
        xcb_change_window_attributes(m_c, id, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(m_c, xcb_generate_id(m_c), id, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        w.attributesCookie = xcb_get_window_attributes(m_c, id);
        w.wmStateCookie = xcb_get_property(m_c, 0, id, m_wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0);
        w.statePending = true;
        m_stateQueries.push_back(id);
        askPid(id, w);
        if (m_skipDialogs)
            askType(id, w, false);
        xcb_flush(m_c);
    }

    void resolveState(xcb_window_t id, Window& w) {
        if (!w.statePending)
            return;
        w.statePending = false;
        XcbReply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(m_c, w.attributesCookie, nullptr));
        XcbReply<xcb_get_property_reply_t> p(xcb_get_property_reply(m_c, w.wmStateCookie, nullptr));
        if (a && a->map_state != XCB_MAP_STATE_UNMAPPED && !w.mapped) {
            resolvePid(w);
            if (w.ours)
                ++m_late;
            setFlag(id, w, &Window::mapped);
        }
        if (p && p->type != XCB_ATOM_NONE)
            setFlag(id, w, &Window::managed);
    }

    // A window destroyed before its replies were read: drop them.
    void forget(Window& w) {
        if (w.pidPending)
            xcb_discard_reply(m_c, w.pidCookie.sequence);
        if (w.statePending) {
            xcb_discard_reply(m_c, w.attributesCookie.sequence);
            xcb_discard_reply(m_c, w.wmStateCookie.sequence);
        }
        if (w.typePending)
            xcb_discard_reply(m_c, w.typeCookie.sequence);
        w.pidPending = w.statePending = w.typePending = false;
    }

    // The window type is set before the window is mapped, and its PropertyNotify comes before the
    // MapNotify: the answer asked for last is the type the window is mapped with.
    void askType(xcb_window_t id, Window& w, bool again) {
        if (w.typePending) {
            if (!again)
                return;
            xcb_discard_reply(m_c, w.typeCookie.sequence);
        }
        w.typeCookie = xcb_get_property(m_c, 0, id, m_netWmWindowType, XCB_ATOM_ATOM, 0, 16);
        w.typePending = true;
    }

    void resolveType(Window& w) {
        if (!w.typePending)
            return;
        w.typePending = false;
        XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(m_c, w.typeCookie, nullptr));
        w.dialog = false;
        if (r && r->format == 32) {
            const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
            const int n = xcb_get_property_value_length(r.get()) / 4;
            for (int i = 0; i < n; ++i)
                w.dialog = w.dialog || types[i] == m_netWmWindowTypeDialog;
        }
    }

    void askPid(xcb_window_t id, Window& w) {
        if (w.pidPending)
            return;
        w.pidCookie = xcb_get_property(m_c, 0, id, m_netWmPid, XCB_ATOM_CARDINAL, 0, 1);
        w.pidPending = true;
    }

    void resolvePid(Window& w) {
        if (!w.pidPending)
            return;
        w.pidPending = false;
        XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(m_c, w.pidCookie, nullptr));
        if (r && r->format == 32 && xcb_get_property_value_length(r.get()) >= 4) {
            const auto value = *static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
            w.ours = pid_t(value) == m_pid;
        }
    }

    void setFlag(xcb_window_t id, Window& w, bool Window::*flag) {
        if (w.*flag)
            return;
        w.*flag = true;
        resolvePid(w);
        if (m_trace > 1 && w.ours)
            std::fprintf(stderr, "winmeter: %8.1f ms  window 0x%08x %s\n", msSince(m_t0), id,
                         flag == &Window::mapped    ? "mapped"
                         : flag == &Window::managed ? "managed"
                                                    : "painted");
        count(id, w);
    }

    void count(xcb_window_t id, Window& w) {
        if (!w.ours || !w.mapped || !w.managed)
            return;
        if (m_skipDialogs) {
            resolveType(w);
            if (w.dialog) {
                if (!w.countedDialog) {
                    w.countedDialog = true;
                    ++m_dialogs;
                    if (m_trace)
                        std::fprintf(stderr, "winmeter: %8.1f ms  window 0x%08x is a dialog, not counted\n",
                                     msSince(m_t0), id);
                }
                return;
            }
        }
        if (!w.countedMapped) {
            w.countedMapped = true;
            if (++m_mapped == m_count)
                mappedMs = msSince(m_t0);
        }
        if ((!w.painted && !w.hidden) || w.counted)
            return;
        w.counted = true;
        if (!w.painted)
            ++m_hidden;
        const double t = msSince(m_t0);
        if (!firstMs)
            firstMs = t;
        if (++m_done == m_count)
            paintedMs = t;
        if (m_trace)
            std::fprintf(stderr, "winmeter: %8.1f ms  window 0x%08x shown (%d)%s\n", t, id, m_done,
                         w.painted ? "" : ", hidden beneath others");
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root;
    int m_count;
    bool m_skipDialogs;
    pid_t m_pid = 0;
    Clock::time_point m_t0;
    xcb_atom_t m_netWmPid = XCB_ATOM_NONE;
    xcb_atom_t m_wmState = XCB_ATOM_NONE;
    xcb_atom_t m_netWmWindowType = XCB_ATOM_NONE;
    xcb_atom_t m_netWmWindowTypeDialog = XCB_ATOM_NONE;
    uint8_t m_damageEvent = 0;
    std::unordered_map<xcb_window_t, Window> m_windows;
    int m_done = 0;
    int m_mapped = 0;
    int m_hidden = 0;  // counted as shown while wholly hidden, before any paint
    int m_late = 0;    // mapped before the meter's selection took effect
    int m_dialogs = 0; // dialogs of the program shown (mapped and managed), with --skip-dialogs
    std::vector<xcb_window_t> m_stateQueries;
    // WINMETER_TRACE=1: each window as it is shown; 2: each of its events as well
    const int m_trace = std::getenv("WINMETER_TRACE") ? std::atoi(std::getenv("WINMETER_TRACE")) : 0;
};

// Waits (at most five minutes) until none of the processes used a CPU tick for quietMs; returns the wait.
double waitQuiet(const Options& opt) {
    const Clock::time_point start = Clock::now();
    auto ticks = [&] {
        long sum = 0;
        for (const auto& [name, pid] : opt.cpuOf)
            sum += readTicks(pid).total();
        return sum;
    };
    for (long before = ticks(); msSince(start) < 300000;) {
        usleep(useconds_t(opt.quietMs * 1000));
        const long after = ticks();
        if (after == before)
            break;
        before = after;
    }
    return msSince(start);
}

} // namespace

int main(int argc, char** argv) {
    const Options opt = parse(argc, argv);
    const double quietWaitMs = opt.quietMs > 0 ? waitQuiet(opt) : 0;

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "winmeter: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    Meter meter(c, it.data->root, opt.count, opt.skipDialogs);
    if (!meter.init())
        return 1;

    // The child's end arrives as a readable signalfd, next to the X connection in one poll().
    sigset_t childMask;
    sigemptyset(&childMask);
    sigaddset(&childMask, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childMask, nullptr);
    const int childFd = signalfd(-1, &childMask, SFD_NONBLOCK | SFD_CLOEXEC);

    // The meter answers each new window at once, ahead of the window manager, also on a loaded machine:
    // it runs at a higher priority when it may (it sleeps in poll() nearly all the time); the program
    // gets the priority the meter was started with.
    errno = 0;
    const int basePriority = getpriority(PRIO_PROCESS, 0);
    if (errno == 0)
        setpriority(PRIO_PROCESS, 0, basePriority - 10);

    const Clock::time_point t0 = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("winmeter: fork");
        return 1;
    }
    if (pid == 0) {
        sigprocmask(SIG_UNBLOCK, &childMask, nullptr);
        setpriority(PRIO_PROCESS, 0, basePriority);
        close(xcb_get_file_descriptor(c));
        execvp(opt.command[0], opt.command.data());
        std::fprintf(stderr, "winmeter: cannot run %s: %s\n", opt.command[0], std::strerror(errno));
        _exit(127);
    }
    meter.start(pid, t0);
    std::vector<Ticks> othersAtStart;
    for (const auto& [name, other] : opt.cpuOf)
        othersAtStart.push_back(readTicks(other));

    int status = 0;
    bool exited = false;
    auto reap = [&] {
        signalfd_siginfo info;
        while (read(childFd, &info, sizeof info) == ssize_t(sizeof info)) {
        }
        if (!exited && waitpid(pid, &status, WNOHANG) == pid)
            exited = true;
    };
    // Waits up to ms for X events or the child's end, handling both.
    auto waitEvents = [&](double ms) {
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {childFd, POLLIN, 0}};
        const int r = poll(fds, 2, int(std::max(0.0, ms)));
        if (r > 0 && (fds[1].revents & POLLIN))
            reap();
        if (!meter.drain()) {
            std::fprintf(stderr, "winmeter: lost the X connection\n");
            std::exit(1);
        }
    };

    const double deadline = opt.timeoutS * 1000;
    while (meter.done() < opt.count && !exited && msSince(t0) < deadline)
        waitEvents(std::min(1000.0, deadline - msSince(t0)));

    std::printf("pid=%d\nquiet_wait_ms=%.0f\nwindows=%d\n", int(pid), quietWaitMs, meter.done());
    if (meter.done() < opt.count) {
        // A window mapped before the meter watched it, and painted before as well, is never seen painted.
        std::printf("error=%s\n", exited ? "exited" : meter.lateCount() ? "timeout-meter-late" : "timeout");
        if (!exited)
            kill(pid, SIGKILL);
        return 1;
    }
    const Ticks atDone = readTicks(pid);
    std::vector<long> othersAtDone;
    for (const auto& [name, other] : opt.cpuOf)
        othersAtDone.push_back(readTicks(other).total());
    if (opt.onShown) {
        setenv("WINMETER_PID", std::to_string(pid).c_str(), 1);
        if (std::system(opt.onShown) != 0)
            std::fprintf(stderr, "winmeter: --on-shown command failed\n");
    }
    std::printf("hidden_unpainted=%d\nlate_windows=%d\n", meter.hiddenCount(), meter.lateCount());
    std::printf("first_ms=%.1f\nmapped_ms=%.1f\npainted_ms=%.1f\n", *meter.firstMs, *meter.mappedMs,
                *meter.paintedMs);
    std::printf("start_monotonic_s=%.6f\nshown_monotonic_s=%.6f\n", monotonicSeconds(t0),
                monotonicSeconds(t0) + *meter.paintedMs / 1000);
    std::printf("cpu_user_ms=%.0f\ncpu_sys_ms=%.0f\n", ticksToMs(atDone.user), ticksToMs(atDone.system));
    for (std::size_t i = 0; i < opt.cpuOf.size(); ++i)
        std::printf("%s_cpu_ms=%.0f\n", opt.cpuOf[i].first.c_str(),
                    ticksToMs(othersAtDone[i] - othersAtStart[i].total()));
    // What the meter itself cost, to show that it is no competitor for the X server.
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("meter_cpu_ms=%.0f\n", (self.ru_utime.tv_sec + self.ru_stime.tv_sec) * 1000.0 +
                                           (self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1000.0);

    // Quiet: no CPU tick in 300 ms (for 20 s at most), so that memory and the exit are measured after the
    // start-up work, not in the middle of it.
    const Clock::time_point settleStart = Clock::now();
    for (Ticks before = readTicks(pid); !exited && msSince(settleStart) < 20000;) {
        const Clock::time_point slice = Clock::now();
        while (!exited && msSince(slice) < 300)
            waitEvents(300 - msSince(slice));
        const Ticks after = readTicks(pid);
        if (after.total() == before.total())
            break;
        before = after;
    }
    std::printf("settle_ms=%.0f\n", msSince(settleStart));
    std::printf("windows_after=%d\n", meter.done());
    if (opt.skipDialogs)
        std::printf("dialogs_shown=%d\n", meter.dialogCount());
    std::printf("hwm_kib=%ld\nrss_kib=%ld\n", statusKib(pid, "VmHWM"), statusKib(pid, "VmRSS"));

    if (opt.idleS > 0 && !exited) {
        const Ticks before = readTicks(pid);
        const Clock::time_point idleStart = Clock::now();
        while (!exited && msSince(idleStart) < opt.idleS * 1000)
            waitEvents(opt.idleS * 1000 - msSince(idleStart));
        std::printf("idle_s=%.0f\nidle_ticks=%ld\n", opt.idleS, readTicks(pid).total() - before.total());
    }
    std::fflush(stdout);

    if (!opt.term)
        return 0;
    if (exited) {
        std::printf("error=exited\n");
        return 1;
    }
    const Clock::time_point termAt = Clock::now();
    std::printf("term_monotonic_s=%.6f\n", monotonicSeconds(termAt));
    kill(pid, SIGTERM);
    // Blocks until the child is gone; a hung child is killed after the timeout.
    while (!exited) {
        waitEvents(1000);
        if (!exited && msSince(termAt) > deadline) {
            kill(pid, SIGKILL);
            std::printf("error=exit-timeout\n");
            waitpid(pid, &status, 0);
            return 1;
        }
    }
    std::printf("exit_ms=%.1f\n", msSince(termAt));
    if (WIFEXITED(status))
        std::printf("exit_status=%d\n", WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        std::printf("exit_signal=%d\n", WTERMSIG(status));
    xcb_disconnect(c);
    return 0;
}
