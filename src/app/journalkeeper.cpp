/*
 * Keeps a recovery journal of unsaved notes and settings next to the store file. At start-up,
 * takeRecovery reads any journal left behind, and setStoredSettings, setStoredCount and
 * setStoredNote record what the store holds. start installs an application-wide event filter: user
 * input and window moves arm a single-shot timer, and the timer runs flush. flush compares the
 * live notes with that record, writes the journal when they differ and removes it when they match.
 * saved rebuilds the record after a successful save. m_onDisk and m_onDiskKnown mirror the file so
 * that unchanged contents are not written again.
 */
#include "journalkeeper.h"

#include "app.h"
#include "core/notestore.h"
#include "core/privatefiles.h"
#include "core/settings.h"
#include "core/settingsstore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QTimer>
#include <QWidget>

JournalKeeper::JournalKeeper(App& app, const QString& storePath)
    : m_app(app), m_storePath(storePath), m_file(storePath) {
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    // changed starts the timer only while it is idle, so a burst of changes flushes delayMs after
    // the first one and is not postponed by the ones that follow.
    m_timer->setInterval(delayMs);
    connect(m_timer, &QTimer::timeout, this, &JournalKeeper::flush);
}

JournalKeeper::~JournalKeeper() {
    stop();
}

namespace {
// The whole notes of a journal that the store does not hold as they are.
std::vector<StoredNote> notesMissingFrom(const SettingsStore& store, const journal::Contents& c,
                                         double defaultHeight, double defaultWidth) {
    const notestore::Layout layout = notestore::layout(store);
    // Stored notes are grouped by text, so each journal note is compared only with stored notes
    // that have the same text.
    QHash<QString, QList<StoredNote>> storedByText;
    for (const int section : layout.sections) {
        StoredNote n = notestore::read(store, section, defaultHeight, defaultWidth);
        storedByText[n.text].append(std::move(n));
    }
    std::vector<StoredNote> missing;
    for (const journal::Note& n : c.notes) {
        if (!n.note)
            continue;
        // A text the store lacks gives an empty list, so that note counts as missing.
        const QList<StoredNote> same = storedByText.value(n.note->text);
        if (std::none_of(same.cbegin(), same.cend(),
                         [&](const StoredNote& s) { return journal::sameNote(s, *n.note); }))
            missing.push_back(*n.note);
    }
    return missing;
}

storetexts::JournalWasFor whyOther(const QByteArray& storeId) {
    if (storeId == journal::storeId(QString()))
        return storetexts::JournalWasFor::MissingStore;
    if (storeId == journal::unreadableStoreId())
        return storetexts::JournalWasFor::UnreadableStore;
    return storetexts::JournalWasFor::OtherStore;
}
} // namespace

std::optional<JournalKeeper::Recovery>
JournalKeeper::takeRecovery(const SettingsStore& store, double defaultHeight, double defaultWidth) {
    // From here m_onDisk is authoritative: it holds the journal read below, or nothing.
    m_storeId = currentStoreId();
    m_onDiskKnown = true;
    m_file.removeLeftover();
    // While a link's target was missing, the journal was kept beside the link; with the target back it
    // moves beside the target.
    if (journal::File besideLink(store.path()); besideLink.path() != m_file.path() && besideLink.exists() &&
                                                !m_file.exists() &&
                                                privatefiles::copyFile(besideLink.path(), m_file.path()))
        besideLink.remove();
    if (!m_file.exists())
        return std::nullopt;
    std::optional<journal::Contents> found = m_file.read();
    if (!found) {
        // An unreadable journal is set aside rather than deleted, and start-up goes on as if there
        // were none.
        m_file.setAside();
        return std::nullopt;
    }
    m_onDisk = found;
    // Same digest: the journal was written for this store, and its contents come back whole.
    if (found->storeId == m_storeId)
        return Recovery{std::move(*found), false, storetexts::JournalWasFor::OtherStore};
    // Written for another store: before a save that reached the disk (the store holds all of it), while
    // the store could not be read or was not there, or before another program changed it. Whatever of it
    // the store does not hold comes back beside the store's notes; nothing is dropped unseen.
    m_beside = notesMissingFrom(store, *found, defaultHeight, defaultWidth);
    // The store already holds every whole note of the journal, so the journal is deleted.
    if (m_beside.empty()) {
        m_file.remove();
        m_onDisk.reset();
        return std::nullopt;
    }
    const storetexts::JournalWasFor why = whyOther(found->storeId);
    return Recovery{std::move(*found), true, why};
}

// The store's digest as the store knows it from reading or writing the file (a big file is not read
// again for it), or read afresh.
QByteArray JournalKeeper::currentStoreId() const {
    // The store's cached digest is used only when the store's file is the one this keeper was made
    // for.
    const QByteArray known =
        m_app.store().filePath() == m_storePath ? m_app.store().fileDigest() : QByteArray();
    return known.isEmpty() ? journal::storeId(m_storePath) : known;
}

void JournalKeeper::storeRewritten() {
    m_storeId = currentStoreId();
}

void JournalKeeper::setStoredSettings(const journal::SettingsTexts& settings) {
    m_storedSettings = settings;
}

void JournalKeeper::setStoredCount(int count) {
    m_storedCount = count;
}

void JournalKeeper::setStoredNote(int n, int storedAs, std::optional<StoredNote> form) {
    // Note numbers start at 1; slot 0 of m_stored is never set.
    if (n < 1)
        return;
    if (std::size_t(n) >= m_stored.size())
        m_stored.resize(std::size_t(n) + 1);
    m_stored[std::size_t(n)] = Stored{storedAs, std::move(form)};
}

void JournalKeeper::saved() {
    m_storeId = currentStoreId();
    m_storedSettings = settingsTexts(m_app.state());
    const int count = m_app.state().notecount;
    // Rebuilt the way savenotes renumbers. For example, notes 1 to 3 with note 2 deleted give note
    // 1 section 1, note 3 section 2, and a count of 2.
    m_stored.assign(std::size_t(count) + 1, Stored{});
    int j = 0;
    for (int i = 1; i <= count; ++i) {
        if (std::optional<StoredNote> n = m_app.liveNote(i))
            m_stored[std::size_t(i)] = Stored{++j, std::move(n)};
    }
    m_storedCount = j;
    m_timer->stop();
    if (m_file.remove()) {
        m_onDisk.reset();
        m_onDiskKnown = true;
    } else {
        m_onDiskKnown = false;
    }
}

void JournalKeeper::start() {
    if (m_watching)
        return;
    m_watching = true;
    // The filter sees the events of every object, and it always returns false, so nothing is
    // swallowed.
    QCoreApplication::instance()->installEventFilter(this);
}

void JournalKeeper::stop() {
    if (!m_watching)
        return;
    m_watching = false;
    m_timer->stop();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void JournalKeeper::changed() {
    if (m_watching && !m_timer->isActive())
        m_timer->start();
}

bool JournalKeeper::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::Drop:
        changed();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // Windows only: their children move and resize all the time while laid out.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            changed();
        break;
    default:
        break;
    }
    return false;
}

journal::Contents JournalKeeper::contents(bool* matchesStore) const {
    journal::Contents c;
    c.storeId = m_storeId;
    c.saveFailed = m_app.lastSaveFailed();
    c.settings = settingsTexts(m_app.state());
    // After a failed save the contents never match the store, so the journal gets written.
    bool same = !c.saveFailed && c.settings == m_storedSettings;
    const int count = m_app.state().notecount;
    for (int i = 1; i <= count; ++i) {
        std::optional<StoredNote> n = m_app.liveNote(i);
        if (!n)
            continue;
        const Stored* s = std::size_t(i) < m_stored.size() ? &m_stored[std::size_t(i)] : nullptr;
        // A note unchanged since the store was written is named only by its section; any other
        // note is kept whole.
        if (s && s->form && journal::sameNote(*s->form, *n)) {
            c.notes.push_back(journal::Note{s->storedAs, std::nullopt});
            // A match also needs the sections to come in order: the k-th note listed must be
            // section k.
            same = same && s->storedAs == int(c.notes.size());
        } else {
            c.notes.push_back(journal::Note{0, std::move(n)});
            same = false;
        }
    }
    *matchesStore = same && int(c.notes.size()) == m_storedCount;
    return c;
}

bool JournalKeeper::flush() {
    m_timer->stop();
    bool matchesStore = false;
    journal::Contents now = contents(&matchesStore);
    if (matchesStore) {
        // The journal is known to be absent, so there is nothing to remove.
        if (m_onDiskKnown && !m_onDisk)
            return true;
        if (!m_file.remove())
            return false;
        m_onDisk.reset();
        m_onDiskKnown = true;
        return true;
    }
    // Identical contents are already on disk, so the write is skipped.
    if (m_onDiskKnown && m_onDisk && *m_onDisk == now)
        return true;
    if (!m_file.write(now)) {
        // A failed write may have left any state behind, so the mirror is no longer trusted.
        m_onDiskKnown = false;
        return false;
    }
    ++m_writes;
    m_onDisk = std::move(now);
    m_onDiskKnown = true;
    return true;
}
