/*
 * Holds the note windows in a vector indexed by note number, with entry 0 always null. Each entry
 * is a QPointer, so a window deleted elsewhere reads as null and drops out of note(), live() and
 * windows().
 */
#include "notes.h"

#include "paplet.h"

Notes::Notes() : m_notes(1) {}

Notes::~Notes() {
    clear();
}

Paplet* Notes::note(int n) const {
    return n > 0 && n < int(m_notes.size()) ? m_notes[std::size_t(n)] : nullptr;
}

void Notes::put(int n, Paplet* p) {
    if (n <= 0)
        return;
    // Grows the table to n + 1 entries so that index n exists.
    if (std::size_t(n) >= m_notes.size())
        m_notes.resize(std::size_t(n) + 1, nullptr);
    delete m_notes[std::size_t(n)].data();
    m_notes[std::size_t(n)] = p;
}

void Notes::reset(int count) {
    clear();
    // Numbers 1 to count need count + 1 entries.
    m_notes.assign(std::size_t(count) + 1, nullptr);
}

std::vector<Paplet*> Notes::live() const {
    std::vector<Paplet*> list;
    for (Paplet* p : m_notes)
        if (p && !p->deletedflag)
            list.push_back(p);
    return list;
}

std::vector<Paplet*> Notes::windows() const {
    std::vector<Paplet*> list;
    for (Paplet* p : m_notes)
        if (p)
            list.push_back(p);
    return list;
}

void Notes::clear() {
    for (QPointer<Paplet>& p : m_notes)
        delete p.data();
    m_notes.assign(1, nullptr);
}
