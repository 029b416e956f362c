// A device's terminal bytes from anywhere: the screen keeps its invariants
// after every block, and the same bytes cut into blocks anywhere give the
// same screen and the same replies as fed whole.
#include "api/terminal/terminal_screen.h"
#include "api/terminal/text_event.h"

#include <stdint.h>
#include <stdlib.h>

#include <string>

namespace {

class Replies : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        string t = static_cast<TextEvent*>(event)->getText();
        text.append(t.data(), t.length());
        text += '|';
    }
    std::string text;
};

void check(const TerminalScreen& s)
{
    if (s.getCursorColumn() >= s.getColumns() || s.getCursorRow() >= s.getRows())
        abort();
    int32_t top = s.getRegionTop(), bottom = s.getRegionBottom();
    if (top < 0 || bottom >= static_cast<int32_t>(s.getRows()) || (top >= bottom && s.getRows() > 1))
        abort();
    if (s.getLineCount() < s.getTop() || s.getLineCount() - s.getTop() > s.getRows())
        abort();
    if (s.getMainLineCount() > TerminalScreen::MAIN_LINE_LIMIT && s.getRows() <= TerminalScreen::MAIN_LINE_LIMIT)
        abort();
    if (s.getAlternateTop() != 0 || s.getSequenceLength() > TerminalScreen::MAX_SEQUENCE)
        abort();
}

struct Run {
    Run(uint32_t rows, uint32_t columns) : screen(new TerminalScreen), replies(new Replies)
    {
        screen->setOutputListener(replies);
        screen->setRows(rows);
        screen->setColumns(columns);
    }
    void feed(const uint8_t* data, size_t size)
    {
        screen->feed(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
        check(*screen);
    }
    Reference<TerminalScreen> screen;
    Reference<Replies> replies;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // The first bytes choose the size and the cut rule; the rest is the stream.
    uint32_t rows = 1 + data[0] % 40;
    uint32_t columns = 1 + data[1] % 100;
    uint32_t seed = data[2] | 1u;
    data += 3;
    size -= 3;

    Run whole(rows, columns);
    whole.feed(data, size);

    Run cut(rows, columns);
    for (size_t at = 0; at < size;) {
        seed = seed * 1103515245u + 12345u;
        size_t n = 1 + (seed >> 16) % 17;
        if (n > size - at)
            n = size - at;
        cut.feed(data + at, n);
        at += n;
    }
    string a = whole.screen->dump(), b = cut.screen->dump();
    if (!(a == b) || whole.replies->text != cut.replies->text)
        abort();

    // A resize in between keeps the invariants too.
    whole.screen->setRows(1 + (seed >> 8) % 40);
    whole.screen->setColumns(1 + (seed >> 20) % 100);
    check(*whole.screen);
    whole.feed(data, size);
    return 0;
}
