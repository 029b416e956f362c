#pragma once
// A caption followed by the history of up to 100 values, drawn as coloured
// columns from the newest backwards; used by the number-bar view.
#include "foundation/vector.h"
#include "kwt/widget/istatic.h"
#include "kwt/window/iwindow.h"

class IBrush;

class NumberBar : public IWindow, public IStatic {
public:
    NumberBar(const string& text, unsigned int widthInChars, int offset, int maximum,
              const vector<unsigned int>& thresholds, const vector<string>& labels, const vector<Color>& colours);

    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    void* cast(unsigned int id) override;
    IWindow* getTooltipWindow(const Point& point) override;
    Point computeSize(int width, int height) override;
    string getText() override { return text; }
    void setText(const string& text) override;
    void setForeground(const Color& color) override;

    // 0xFFFFFFFF is a missing value: a gap.
    void addValue(unsigned int value);
    const vector<unsigned int>& getValues() const { return values; }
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

NumberBar* createNumberBar(const string& text, unsigned int widthInChars, int offset, int maximum,
                           const vector<unsigned int>& thresholds, const vector<string>& labels,
                           const vector<Color>& colours);
