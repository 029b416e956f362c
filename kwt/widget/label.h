#pragma once
// A one-line caption (field names in forms): the text shortened with an
// ellipsis to the label's width, right-aligned unless asked otherwise, with
// the full text as its tooltip when shortened. The field titles of the
// views derive from it.
#include "kwt/widget/istatic.h"
#include "kwt/window/iwindow.h"

class Label : public IWindow, public IStatic {
public:
    Label(const string& text, bool leftAligned);

    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    void* cast(unsigned int id) override;
    IWindow* getTooltipWindow(const Point& point) override;
    void layout() override;
    Point computeSize(int width, int height) override;
    int getBaseline(int height) override;
    void dpiChanged() override;
    void setText(const string& text) override;
    void setForeground(const Color& color) override;

    // The whole text; getText() answers the text as shown.
    const string& getFullText() const { return fullText; }
    // The colour the text is drawn in.
    const Color& textColor() const { return colour; }

private:
    string shortened(IDC* dc, int width);

    string fullText;
    Color colour;
    Point cachedSize;
    unsigned int cachedDpi; // the DPI cachedSize was measured at
    bool leftAligned;
};

Label* createLabel(const string& text, bool leftAligned);
