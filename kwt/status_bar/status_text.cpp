/*
 * Forwards a line of text to one field of a status bar, addressed by its id; with a null bar the
 * text is dropped.
 */
#include "kwt/status_bar/status_text.h"

#include "kwt/status_bar/status_bar.h"

namespace {

class StatusText : public IStatusText {
public:
    StatusText(IStatusBar* bar, unsigned int id) : bar(bar), id(id) {}
    void setText(const string& text) override
    {
        if (bar)
            bar->setFieldText(id, text);
    }

private:
    Reference<IStatusBar> bar;
    unsigned int id;
};

} // namespace

IStatusText* createStatusText(IStatusBar* bar, unsigned int id) { return new StatusText(bar, id); }
