// The note's alarm watch: every 20 seconds the note checks whether its own alarm is due.
#include "paplet.h"

#include "alarm/alarmmsg.h"
#include "core/apphost.h"
#include "core/regional.h"

#include <QLabel>

namespace {
// While one note shows its alarm (inside a modal loop in which every other note keeps ticking), no other
// note opens a second one. The alarm window's alarmshowing says the same once that window exists; this
// also covers the moments before it is made.
class AlarmOpen {
public:
    explicit AlarmOpen(int& open) : m_open(open) { ++m_open; }
    ~AlarmOpen() { --m_open; }
    AlarmOpen(const AlarmOpen&) = delete;
    AlarmOpen& operator=(const AlarmOpen&) = delete;

private:
    int& m_open;
};
} // namespace

bool Paplet::alarmDue(const QDateTime& now) const {
    if (m_host.state().alarmshowing || m_host.state().alarmsopen > 0)
        return false;
    if (alarmdate.isNull() || alarmdate != now.date())
        return false; // no alarm, or not today: an alarm of an earlier day never rings
    // Minutes early as the alarm dialog allows them (0 to 59); any other count rings at the alarm time.
    const int early = ringearly >= 0 && ringearly <= 59 ? ringearly : 0;
    // May fall before midnight: then the alarm is due all through its day.
    const qint64 moment = qint64(alarmtime.msecsSinceStartOfDay()) - qint64(early) * 60 * 1000;
    if (moment > now.time().msecsSinceStartOfDay())
        return false;
    return !hasrung && !deletedflag;
}

void Paplet::onTimer1Tick() {
    // Most notes have no alarm: they need not ask the clock (and the time zone) every 20 seconds.
    if (alarmdate.isNull() || !alarmDue(m_host.clock().now()))
        return;
    AlarmOpen open(m_host.state().alarmsopen);
    show();
    raise();
    emit alarmRinging(notetag.toInt());
    hasrung = true;
    AlarmMsg msg(m_host);
    connect(&msg, &AlarmMsg::acknowledged, this, &Paplet::alarmAcknowledged);
    msg.setWindowTitle(QStringLiteral("Alarm ") + regional::timeText(alarmtime));
    if (msg.Label1)
        msg.Label1->setText(captstr);
    msg.exec();
}
