/*
 * Shows the name of the object whose id *value holds as a link, and opens that object's window on
 * a click. load() has the convertor turn the id into text, and runs again at each event of the
 * enumeration's notifier. createEditor() must come before load() has a label to fill.
 */
#include "kwt/view/hyperlink_view.h"

#include "foundation/event.h"
#include "kwt/model/ienum.h"
#include "kwt/view/field_title.h"
#include "kwt/view/iobject_source.h"
#include "kwt/widget/hyperlink_label.h"
#include "kwt/winmgr/window_manager.h"
#include "kwt/winmgr/window_producer.h"
#include "views/enum_convertors.h"

HyperlinkView::HyperlinkView(const string& title, void* value, IEnum* enumeration)
    : title(title), value(static_cast<uint32_t*>(value)), enumeration(enumeration), notifier(enumeration->notifier()),
      notifierListener(createListener<HyperlinkView>(this, &HyperlinkView::changed)),
      convertor(enumConvertor(enumeration, 0, false)), row(0),
      clickListener(createListener<HyperlinkView>(this, &HyperlinkView::clicked)), showCount(1)
{
    if (notifier)
        notifier->addListener(notifierListener.get());
}

HyperlinkView::~HyperlinkView()
{
    // The listener calls back into this view, so it has to leave the notifier before the view is
    // gone.
    if (notifier)
        notifier->removeListener(notifierListener.get());
}

IWindow* HyperlinkView::createTitle() { return createFieldTitle(title + ":"); }

IWindow* HyperlinkView::createEditor(IWindow* titleWindow_)
{
    titleWindow = titleWindow_ ? titleWindow_ : createTitle();
    fieldTitle = fieldTitleOf(titleWindow.get());
    if (fieldTitle)
        row = fieldTitle->addRow();
    link = new HyperlinkLabel(string());
    link->setClickListener(clickListener.get());
    return link.get();
}

void HyperlinkView::load()
{
    if (link)
        link->setText(convertor->format(value));
}

void HyperlinkView::changed(IEvent*) { load(); }

void HyperlinkView::clicked(IEvent*)
{
    IObjectSource* source = static_cast<IObjectSource*>(enumeration->cast(IObjectSource::TYPE_ID));
    if (!source)
        return;
    // The id is read at the click, so the window follows the record even if the label was not
    // reloaded since.
    Reference<IWindowProducer> producer(source->getWindowProducer(*value));
    if (producer)
        openWindow(producer.get(), nullptr);
}

void HyperlinkView::show()
{
    // Only the step from 0 to 1 shows the windows. Two hide() calls take the count from 1 to -1,
    // so the first show() reaches 0 and changes nothing; the second shows them.
    if (++showCount != 1)
        return;
    if (titleWindow)
        titleWindow->setVisible(true);
    if (link)
        link->setVisible(true);
}

void HyperlinkView::hide()
{
    if (showCount-- != 1)
        return;
    if (titleWindow)
        titleWindow->setVisible(false);
    if (link)
        link->setVisible(false);
}

bool HyperlinkView::isVisible() { return titleWindow && titleWindow->isVisible(); }

IView* hyperlinkView(const string& title, void* value, IEnum* enumeration)
{
    return new HyperlinkView(title, value, enumeration);
}
