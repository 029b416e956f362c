#pragma once
// A read-only value in a sunken frame that the user can select and copy:
// drag to select, double click to select all and copy, Ctrl+A, Ctrl+C and a
// "Copy" / "Copy All" menu. A shortened text copies to the end of the full text.
#include "kwt/widget/istatic.h"
#include "kwt/widget/tooltip_source.h"
#include "kwt/window/iwindow.h"

class StaticBox : public IWindow, public IStatic {
public:
    StaticBox(const string& text, unsigned int widthInChars);

    void realize(IWindow* parent) override;
    void destroyed() override;
    void paint(IDC* dc) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    bool onLButtonDblClick(int keys, const Point& point) override;
    bool onRButtonUp(int keys, const Point& point) override;
    bool onMouseMove(int keys, const Point& point) override;
    void onFocus() override;
    void onFocusLost() override;
    bool onKeyDown(int key, int flags) override;
    bool onChar(char c, int flags) override;
    void* cast(unsigned int id) override;
    IWindow* getTooltipWindow(const Point& point) override;
    void layout() override;
    Point computeSize(int width, int height) override;
    int getBaseline(int height) override;
    void dpiChanged() override;
    string getText() override;
    void setText(const string& text) override;
    void setForeground(const Color& color) override;

    void setClickListener(EventListener* listener);
    void setCharListener(EventListener* listener);
    void setKeyListener(EventListener* listener);
    // Extra tooltip text, shown under the full text of a shortened box.
    void setTooltipProvider(ITooltipSource* provider);

    const string& getShownText() const { return shown; }
    uint32_t getAnchor() const { return anchor; }
    uint32_t getCaret() const { return caret; }
    void copySelection();
    void selectAll();

private:
    Insets insets();
    void computeShown(IDC* dc, int width);
    uint32_t hitPosition(const Point& p);
    void runMenu(const Point& at);

    Point cachedSize;
    Color colour;
    string fullText;
    string shown;
    uint32_t widthInChars;
    bool selecting;
    uint32_t anchor;
    uint32_t caret;
    Reference<EventListener> clickListener;
    Reference<EventListener> charListener;
    Reference<EventListener> keyListener;
    Reference<ITooltipSource> tooltipProvider;
};

StaticBox* createStaticBox(const string& text, unsigned int widthInChars);
