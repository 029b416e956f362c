/*
 * Declares a convertor view whose editor is a number bar, keeping its own listeners, title window
 * and show count beside the base class. Values flow only from memory to the bar, through load.
 */
#pragma once
// A number shown as the caption of a number bar; every load appends the
// value to the bar's history.
#include "foundation/color.h"
#include "foundation/vector.h"
#include "kwt/view/convertor_view.h"

class NumberBar;

class NumBarView : public ConvertorView {
public:
    NumBarView(const string& title, void* value, IConvertor* convertor, bool gapWhenEmpty, unsigned int width,
               int offset, int maximum, const vector<unsigned int>& thresholds, const vector<string>& labels,
               const vector<Color>& colours);

    void addValueListener(EventListener* listener) override { listeners.add(listener); }
    void removeValueListener(EventListener* listener) override { listeners.remove(listener); }
    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void show() override;
    void hide() override;
    bool isVisible() override;

    NumberBar* getNumberBar() { return numberBar.get(); }

private:
    Reference<NumberBar> numberBar;
    Reference<IWindow> titleWindow;
    // Told at the end of load, once the bar has its new caption and sample.
    ValueListeners listeners;
    bool gapWhenEmpty;
    // Set by the first createEditor; until then isVisible answers false.
    bool placed;
    // Starts at 1, meaning shown; the windows change only on the steps 0 to 1 and 1 to 0.
    int32_t barShowCount;
};

IView* numBarView(const string& title, void* value, IConvertor* convertor, bool gapWhenEmpty, unsigned int width,
                  int offset, int maximum, const vector<unsigned int>& thresholds, const vector<string>& labels,
                  const vector<Color>& colours);
