#pragma once
// The legend in a graph's lower-left corner: a coloured swatch, the series
// name and its latest value for every series.
#include "foundation/color.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/window/iwindow.h"

class IDC;

class GraphLegend : public IWindow {
public:
    struct Entry {
        string name;
        Color colour;
        string valueText;
    };

    void realize(IWindow* parent) override;
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    Point computeSize(int width, int height) override;

    // Draws the legend on dc over the client rectangle r; widens the legend
    // when a text needs more room than it had.
    void paintOn(IDC* dc, const Rect& r);

    vector<Entry> entries;

private:
    // Only grows, so that the legend does not jitter with its values.
    int textWidth = 0;
};
