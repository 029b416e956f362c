// A monitor applet: one object's field as a live value on the dashboard.
// Its window listens to the object through the object's owner while it
// lives, and lets go of the object when it is destroyed.
#include "api/dashboard/applet_window.h"
#include "api/dashboard/dashboard.h"
#include "api/object/object.h"
#include "api/object/object_owner.h"
#include "foundation/event.h"
#include "views/held_member.h"
#include "views/convertor.h"

namespace {

// The window of one monitor applet. The listener is made with the window, attached in realize()
// and detached in destroyed(), so changes are followed only between the two.
class MonitorAppletWindow : public AppletWindow {
public:
    MonitorAppletWindow(Dashboard* dashboard, const string& label, IObject* object, const member& field,
                        IConvertor* convertor)
        : AppletWindow(dashboard, label), object(object), field(field), convertor(convertor)
    {
        changes = createListener<MonitorAppletWindow>(this, &MonitorAppletWindow::onChanged);
    }
    void realize(IWindow* parent) override
    {
        AppletWindow::realize(parent);
        // Listening starts before the first show(), so no change can fall between the value read
        // and the first notification. An object without an owner is shown once and not followed.
        if (object && object->getOwner())
            object->getOwner()->addListener(object.get(), changes.get());
        show();
    }
    void destroyed() override
    {
        // The listener must come off while the object is still held, since the owner is reached
        // through it. Once object is null, a late show() does nothing.
        if (object && object->getOwner())
            object->getOwner()->removeListener(object.get(), changes.get());
        object = nullptr;
        AppletWindow::destroyed();
    }

private:
    void onChanged(IEvent*) { show(); }
    void show()
    {
        if (object && convertor)
            setValue(convertor->format(field.at<void>(static_cast<void*>(object.get()))));
    }

    Reference<IObject> object;
    HeldMember field;
    Reference<IConvertor> convertor;
    Reference<EventListener> changes;
};

class MonitorApplet : public IApplet {
public:
    MonitorApplet(const string& label, IObject* object, const member& field, IConvertor* convertor)
        : label(label), object(object), field(field), convertor(convertor)
    {
    }
    IWindow* createWindow(Dashboard* dashboard) override
    {
        // Every call makes a new window with its own listener on the same object, so showing the
        // applet twice gives two independent read-outs.
        return new MonitorAppletWindow(dashboard, label, object.get(), field.get(), convertor.get());
    }

private:
    string label;
    Reference<IObject> object;
    HeldMember field;
    Reference<IConvertor> convertor;
};

} // namespace

IApplet* monitorApplet(const string& label, IObject* object, const member& field, IConvertor* convertor)
{
    return new MonitorApplet(label, object, field, convertor);
}
