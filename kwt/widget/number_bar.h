#pragma once
// A caption followed by the history of up to 100 values, drawn as coloured
// columns from the newest backwards; used by the number-bar view.
#include "foundation/vector.h"
#include "kwt/widget/istatic.h"
#include "kwt/window/iwindow.h"

class IBrush;

class NumberBar : public IWindow, public IStatic {
public:
    NumberBar(string const& text, unsigned int widthInChars, int offset, int maximum,
              vector<unsigned int> const& thresholds, vector<string> const& labels, vector<Color> const& colours);

    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    void* cast(unsigned int id) override;
    IWindow* getTooltipWindow(Point const& point) override;
    Point computeSize(int width, int height) override;
    string getText() override { return text; }
    void setText(string const& text) override;
    void setForeground(Color const& color) override;

    // 0xFFFFFFFF is a missing value: a gap.
    void addValue(unsigned int value);
    vector<unsigned int> const& getValues() const { return values; }
    // What the tooltip shows.
    string tooltipText();

private:
    Point cachedSize;
    Color colour;
    string text;
    unsigned int widthInChars;
    vector<unsigned int> values;
    int offset;
    int maximum;
    vector<unsigned int> thresholds;
    vector<string> labels;
    vector<Reference<IBrush>> brushes;
};

NumberBar* createNumberBar(string const& text, unsigned int widthInChars, int offset, int maximum,
                           vector<unsigned int> const& thresholds, vector<string> const& labels,
                           vector<Color> const& colours);
