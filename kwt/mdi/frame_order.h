#pragma once
// The workspace's frames, front (most recently activated) first.
#include "foundation/vector.h"

template <class T> class FrameOrder {
public:
    vector<T*>& items() { return frames; }
    T* front() { return frames.size() ? frames[0] : nullptr; }
    void addToFront(T* f) { frames.insert(frames.begin(), f); }
    // Answers whether the frame is held.
    bool bringToFront(T* f)
    {
        for (uint32_t i = 0; i < frames.size(); ++i)
            if (frames[i] == f) {
                frames.erase(frames.begin() + i);
                frames.insert(frames.begin(), f);
                return true;
            }
        return false;
    }
    // The frame to activate; null with fewer than two frames.
    T* cycle(bool forward)
    {
        if (frames.size() < 2)
            return nullptr;
        if (!forward)
            return frames[frames.size() - 1];
        T* first = frames[0];
        frames.erase(frames.begin());
        frames.add(first);
        return frames[0];
    }
    bool remove(T* f)
    {
        for (uint32_t i = 0; i < frames.size(); ++i)
            if (frames[i] == f) {
                frames.erase(frames.begin() + i);
                return true;
            }
        return false;
    }

private:
    vector<T*> frames;
};
