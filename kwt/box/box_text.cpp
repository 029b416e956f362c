/*
 * Measures and draws a text of several lines as a lightweight child window. The base window holds
 * the text, and both computeSize and paint split it through forEachLine, so the lines measured are
 * the lines drawn. Both must also select the same font, or the text would no longer fit the size
 * reported for it.
 */
#include "kwt/box/box_text.h"

#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"

namespace {

class BoxText : public IWindow {
public:
    // The qualified call stores the text without the invalidate of the override, as there is
    // nothing to repaint yet.
    explicit BoxText(const string& text) { IWindow::setText(text); }

    void realize(IWindow* parent) override { createLightweight(parent); }
    void setText(const string& text) override
    {
        IWindow::setText(text);
        invalidate(false);
    }
    Point computeSize(int, int) override
    {
        Reference<IDC> dc(createWindowDC(this));
        if (!dc)
            return Point(0, 0);
        dc->selectFont(getDefaultGUIFont());
        Point size(0, 0);
        forEachLine([&](const string& line) {
            // An empty line is measured as a space so that it still adds its height.
            Point s = dc->getTextSize(line.empty() ? string(" ") : line);
            size.x = size.x < s.x ? s.x : size.x;
            size.y += s.y;
        });
        return size;
    }
    void paint(IDC* dc) override
    {
        Rect r = getBounds();
        dc->setBkMode(TRANSPARENT);
        dc->selectFont(getDefaultGUIFont());
        dc->setTextColor(SysColor(COLOR_BTNTEXT));
        const int lineHeight = dc->getTextSize(string(" ")).y;
        int y = r.top;
        forEachLine([&](const string& line) {
            dc->textOut(r.left, y, line);
            y += lineHeight;
        });
    }

private:
    // Lines end at a line feed, with or without a carriage return before it.
    template <class F> void forEachLine(F f)
    {
        string all = getText();
        const char* p = all.c_str();
        uint32_t n = all.size();
        uint32_t start = 0;
        // Runs one step past the last character so that a final line without a line feed is
        // delivered too. An empty text gives one empty line, and "a" followed by a line feed gives
        // "a" and an empty line.
        for (uint32_t i = 0; i <= n; ++i) {
            if (i == n || p[i] == '\n') {
                // Checking against start keeps the look back inside the current line.
                uint32_t end = i > start && p[i - 1] == '\r' ? i - 1 : i;
                f(string(p + start, end - start));
                start = i + 1;
            }
        }
    }
};

} // namespace

IWindow* createBoxText(const string& text) { return new BoxText(text); }
