#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

class Paplet;
class QScreen;

// Keeps the notes within reach while screens come, go and change their size: whenever a screen is added
// or removed or changes its geometry or available area, every live note that no longer lies wholly within
// the screens is rescued (see rescueNote). The window system reports a change as a burst of steps; the
// notes are looked at once it has settled, so that a passing state moves nothing.
class ScreenWatch : public QObject {
    Q_OBJECT
public:
    using LiveNotes = std::function<std::vector<Paplet*>()>;
    explicit ScreenWatch(LiveNotes liveNotes, QObject* parent = nullptr);

    void rescueAll();

    static constexpr int settleMs = 200;

private:
    void watch(QScreen* screen);
    void screensChanged();

    LiveNotes m_liveNotes;
    QTimer m_settle;
};
