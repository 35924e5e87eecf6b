// qtfloor: the least a Qt Widgets program can do to show N notes. It reads the notes (one per line:
// "x y width height text") and shows for each a frameless window holding a QPlainTextEdit with the text,
// at its place and size; nothing else (no caption, no menu, no tray icon, no store). Like a note program
// that lets queued events run after each note, it does so after each show (--batch shows them all first).
// SIGTERM quits the event loop and the windows are deleted, as at a program's normal end.
//
//   qtfloor [--batch] notes.txt
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTextStream>
#include <QWidget>

#include <csignal>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {
int s_pipe[2] = {-1, -1};

extern "C" void onTerm(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(s_pipe[1], &byte, 1);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    const bool batch = args.removeAll(QStringLiteral("--batch")) > 0;
    if (args.size() != 1) {
        qWarning("usage: qtfloor [--batch] notes.txt");
        return 2;
    }
    QFile file(args.first());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("qtfloor: cannot read %s", qPrintable(args.first()));
        return 1;
    }

    if (::pipe(s_pipe) != 0)
        return 1;
    QSocketNotifier term(s_pipe[0], QSocketNotifier::Read);
    QObject::connect(&term, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction sa {};
    sa.sa_handler = onTerm;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);

    std::vector<std::unique_ptr<QWidget>> windows;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u' ');
        if (f.size() < 5)
            continue;
        auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window->setGeometry(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt());
        auto* edit = new QPlainTextEdit(QStringList(f.mid(4)).join(u' '), window.get());
        edit->setGeometry(0, 0, f[2].toInt(), f[3].toInt());
        window->show();
        windows.push_back(std::move(window));
        if (!batch)
            QCoreApplication::processEvents();
    }
    const int rc = QApplication::exec();
    windows.clear();
    return rc;
}
