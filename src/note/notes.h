#pragma once

#include <QPointer>
#include <vector>

class Paplet;

// The note windows by note number; entry 0 holds no note. A deleted note keeps its number for the rest of
// the run, so that "new" never hands it out again, but not its window: the window goes as soon as the
// event loop has finished with it, and its entry then reads as none.
class Notes {
public:
    Notes();
    Notes(const Notes&) = delete;
    Notes& operator=(const Notes&) = delete;
    ~Notes();

    // Note n, also a deleted one whose window has not gone yet; null for a number without a window.
    Paplet* note(int n) const;
    // Gives note n its window (the table grows as needed); the table owns it from now on.
    void put(int n, Paplet* p);
    // Room for `count` notes, none of them made yet (start-up's load).
    void reset(int count);
    // The notes not deleted, by ascending number.
    std::vector<Paplet*> live() const;
    // Every window there is, deleted notes' too while they last.
    std::vector<Paplet*> windows() const;
    // Deletes every window (the program ends).
    void clear();

private:
    std::vector<QPointer<Paplet>> m_notes;
};
