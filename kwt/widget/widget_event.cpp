/*
 * Events that hold a counted reference to their source, keeping it alive while a listener looks at
 * it.
 */
#include "kwt/widget/widget_event.h"

namespace {

class SourcedEvent : public WidgetEvent {
public:
    explicit SourcedEvent(IBase* source) : source(source) {}
    IBase* getSource() override { return source.get(); }

private:
    Reference<IBase> source;
};

} // namespace

WidgetEvent* createWidgetEvent(IBase* source) { return new SourcedEvent(source); }
