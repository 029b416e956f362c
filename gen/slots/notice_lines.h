#pragma once
// The notices a device sends with an object (a list of texts), shown as red
// lines at the bottom of the object's window: one line per notice, made as
// the list grows, reused as it changes and destroyed as it shrinks. The
// window only makes, fills and lays out lines; this core decides which.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"

// One line at the bottom of the window (a status bar of one red field).
class INoticeLine : public virtual IBase {
public:
    virtual void setText(const string& text) = 0;
    // Takes the line out of the window; the reference is dropped after.
    virtual void destroy() = 0;
};

class INoticeLineHost {
public:
    virtual ~INoticeLineHost() {}
    // A new red line added below the last one.
    virtual INoticeLine* makeLine() = 0;
    // The window's bottom area changed its height.
    virtual void relayout() = 0;
};

class NoticeLines {
public:
    explicit NoticeLines(INoticeLineHost* host) : host(host) {}

    // Drops the empty texts from the list (the list itself is changed), then
    // shows one line per remaining notice. The window is laid out again
    // only when the number of lines changed.
    void load(vector<string>& notices);
    uint32_t count() const { return lines.size(); }

private:
    INoticeLineHost* host;
    vector<Reference<INoticeLine>> lines;
};
