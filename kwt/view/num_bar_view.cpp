/*
 * Adapts a number bar to the view interface: the convertor's text becomes the bar's caption, while
 * the raw 32-bit number goes into its history. Each load therefore appends one sample, even when
 * the value has not changed, and then tells the listeners.
 */
#include "kwt/view/num_bar_view.h"

#include "kwt/widget/number_bar.h"

#include <stdint.h>

NumBarView::NumBarView(const string& title, void* value, IConvertor* convertor, bool gapWhenEmpty, unsigned int width,
                       int offset, int maximum, const vector<unsigned int>& thresholds, const vector<string>& labels,
                       const vector<Color>& colours)
    : ConvertorView(title, value, convertor, width, 1, false),
      numberBar(createNumberBar(string(), width, offset, maximum, thresholds, labels, colours)),
      gapWhenEmpty(gapWhenEmpty), placed(false), barShowCount(1)
{
}

IWindow* NumBarView::createTitle()
{
    titleWindow = ConvertorView::createTitle();
    return titleWindow.get();
}

IWindow* NumBarView::createEditor(IWindow*)
{
    // The bar is handed out once; a second call gets null.
    if (placed)
        return nullptr;
    placed = true;
    return numberBar.get();
}

void NumBarView::load()
{
    numberBar->setText(convertor->format(value));
    // Without gapWhenEmpty the number is read from memory even when the convertor reports no
    // value; with it, an absent value appends all ones instead.
    if (gapWhenEmpty && !convertor->hasValue(value))
        numberBar->addValue(0xFFFFFFFFu);
    else
        numberBar->addValue(*static_cast<const uint32_t*>(value));
    listeners.tell();
}

// The number bar stands where the text view's box would.
void NumBarView::show()
{
    if (++barShowCount != 1)
        return;
    if (titleWindow)
        titleWindow->setVisible(true);
    numberBar->setVisible(true);
}

void NumBarView::hide()
{
    // Tests the count before lowering it: 1 to 0 hides, while a second hide gives -1 and then
    // needs two shows.
    if (barShowCount-- != 1)
        return;
    if (titleWindow)
        titleWindow->setVisible(false);
    numberBar->setVisible(false);
}

bool NumBarView::isVisible() { return placed && numberBar->isVisible(); }

IView* numBarView(const string& title, void* value, IConvertor* convertor, bool gapWhenEmpty, unsigned int width,
                  int offset, int maximum, const vector<unsigned int>& thresholds, const vector<string>& labels,
                  const vector<Color>& colours)
{
    return new NumBarView(title, value, convertor, gapWhenEmpty, width, offset, maximum, thresholds, labels, colours);
}
