#pragma once

#include <vector>

class Paplet;

// The note windows by note number; entry 0 holds no note. A deleted note keeps its number for the rest of
// the run, so that "new" never hands it out again.
class Notes {
public:
    Notes() = default;
    Notes(const Notes&) = delete;
    Notes& operator=(const Notes&) = delete;
    ~Notes();

    // Note n, deleted or not; null for a number without a window.
    Paplet* note(int n) const;
    // Gives note n its window (the table grows as needed); the table owns it from now on.
    void put(int n, Paplet* p);
    // Room for `count` notes, none of them made yet (start-up's load).
    void reset(int count);
    // The notes not deleted, by ascending number.
    std::vector<Paplet*> live() const;
    // Every window, deleted notes' too.
    const std::vector<Paplet*>& windows() const { return m_notes; }
    // Deletes every window (the program ends).
    void clear();

private:
    std::vector<Paplet*> m_notes{nullptr};
};
