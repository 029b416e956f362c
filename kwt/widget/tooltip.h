#pragma once
// The toolkit's tooltip: a small bordered topmost popup with one or more
// lines of text in the system's tooltip colours. Widgets only make one; the
// tracker (tooltip_tracker.h) shows it and takes it down.
#include "foundation/vector.h"
#include "kwt/window/iwindow.h"

class Tooltip : public IWindow {
public:
    explicit Tooltip(const string& text);

    void realize(IWindow* parent) override;
    void* cast(unsigned int id) override;
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool isTopWindow() override { return true; }
    Point computeSize(int width, int height) override;

    // Appends the text's lines (split at each line feed, empty ones kept) and,
    // once realized, resizes and shows the window.
    void setLines(const string& text);
    const vector<string>& getLines() const { return lines; }

private:
    Insets insets();
    void paintLines();

    vector<string> lines;
    int lineHeight;
};

Tooltip* createTooltip(const string& text);
