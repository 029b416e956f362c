// The status bar: a lightweight row of weighted, sunken text fields.
#include "kwt/status_bar/status_bar.h"

#include "foundation/vector.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/pen.h"
#include "kwt/status_bar/status_fields.h"
#include "kwt/widget/tooltip.h"
#include "kwt/window/window_event.h"

namespace {

// One field's content and its place in the bar. The bounds are derived: layout() overwrites them
// from the weights and margins, so they are not set by hand.
struct StatusField {
    unsigned int id = 0;
    string text;
    Color color;
    unsigned int weight = 6;
    Rect bounds;
    Reference<EventListener> listener;
};

// Keeps the fields in the order they were added, which is also their order from left to right.
// Changes to the row, its weights or its margins go through changed(), while text and colour leave
// the bounds alone and need just a repaint. Painting, tooltips and double clicks all work from the
// stored bounds.
class StatusBar : public IStatusBar {
public:
    void realize(IWindow* parent) override { createLightweight(parent); }
    void* cast(unsigned int id) override
    {
        // The pointer is converted to IStatusBar before it becomes void*, so a caller may cast it
        // straight back to that type.
        if (id == IStatusBar::TYPE_ID)
            return static_cast<IStatusBar*>(this);
        return IWindow::cast(id);
    }

    void setMargins(const Insets& m) override
    {
        margins = m;
        changed();
    }
    void addField(unsigned int id) override
    {
        StatusField field;
        field.id = id;
        fields.add(field);
        changed();
    }
    void removeField(unsigned int id) override
    {
        int i = find(id);
        if (i < 0)
            return;
        fields.erase(fields.begin() + i);
        changed();
    }
    void removeAllFields() override
    {
        fields.clear();
        changed();
    }
    void setFieldText(unsigned int id, const string& text) override
    {
        int i = find(id);
        // Setting the same text again returns early and causes no repaint.
        if (i < 0 || fields[i].text == text)
            return;
        fields[i].text = text;
        invalidate(false);
    }
    void setFieldColor(unsigned int id, const Color& color) override
    {
        int i = find(id);
        if (i < 0 || fields[i].color == color)
            return;
        fields[i].color = color;
        invalidate(false);
    }
    string getFieldText(unsigned int id) override
    {
        int i = find(id);
        return i < 0 ? string() : fields[i].text;
    }
    Color getFieldColor(unsigned int id) override
    {
        int i = find(id);
        return i < 0 ? Color(0, 0, 0) : fields[i].color;
    }
    void setFieldWeight(unsigned int id, unsigned int weight) override
    {
        int i = find(id);
        if (i < 0 || fields[i].weight == weight)
            return;
        fields[i].weight = weight;
        changed();
    }
    void setFieldListener(unsigned int id, EventListener* listener) override
    {
        int i = find(id);
        if (i >= 0)
            fields[i].listener = listener;
    }
    void removeFieldListener(unsigned int id, EventListener* listener) override
    {
        int i = find(id);
        // Clears the listener only if it is still the given one, so a late removal cannot drop its
        // replacement.
        if (i >= 0 && fields[i].listener.get() == listener)
            fields[i].listener = nullptr;
    }

    void layout() override
    {
        Rect area = getClientAreaBounds();
        area.narrow(margins);
        vector<uint32_t> weights;
        for (const StatusField& f : fields)
            weights.add(f.weight);
        vector<Rect> bounds;
        // Answers one rectangle per weight in the same order, which is why bounds[i] exists for
        // each field below.
        layoutStatusFields(weights, area, bounds);
        for (uint32_t i = 0; i < fields.size(); ++i)
            fields[i].bounds = bounds[i];
    }
    Point computeSize(int width, int) override
    {
        Point x;
        // An empty bar gets height 0 whatever the text size, so no device context is needed for
        // it.
        if (fields.size() > 0) {
            Reference<IDC> dc(createWindowDC(this));
            if (dc) {
                dc->selectFont(getDefaultGUIFont());
                // One "X" stands for the text of each field: the size asked for depends on the
                // font and the number of fields, not on the current texts.
                x = dc->getTextSize(string("X"));
            }
        }
        return statusBarSize(fields.size(), x, getEMSize(0.1f), width);
    }
    void paint(IDC* dc) override
    {
        Color face = SysColor(COLOR_BTNFACE);
        Reference<IBrush> faceBrush(createSolidBrush(face));
        // The background goes first, since the texts are drawn transparent and would otherwise lie
        // over old pixels.
        dc->fillRect(getClientAreaBounds(), faceBrush);
        dc->selectFont(getDefaultGUIFont());
        dc->setBkMode(TRANSPARENT);
        Reference<IPen> shadow(createPen(SysColor(COLOR_BTNSHADOW)));
        Reference<IPen> light(createPen(face.brightness(140)));
        int em = getEMSize(0.1f);
        int inset = statusTextInset(em);
        for (const StatusField& f : fields) {
            // A dark top and left edge with a light bottom and right edge makes the field look
            // sunken.
            dc->selectPen(shadow);
            dc->drawTopLeft(f.bounds);
            dc->selectPen(light);
            dc->drawBottomRight(f.bounds);
            dc->setTextColor(f.color);
            // The text width is never negative, so the cast to unsigned cannot turn a very narrow
            // field into a huge width.
            dc->drawText(f.bounds.left + inset, f.bounds.top + inset, f.text,
                         static_cast<unsigned int>(statusTextWidth(f.bounds, em)), true, true);
        }
    }
    IWindow* getTooltipWindow(const Point& point) override
    {
        int i = fieldAt(point);
        // An empty text is never cut, however narrow its field.
        if (i < 0 || fields[i].text.empty())
            return nullptr;
        Reference<IDC> dc(createWindowDC(this));
        if (!dc)
            return nullptr;
        // The text must be measured in the font that paint() uses, or the test for a cut text
        // would not match what is on screen.
        dc->selectFont(getDefaultGUIFont());
        if (!isStatusTextCut(dc->getTextSize(fields[i].text).x, fields[i].bounds))
            return nullptr;
        return createTooltip(fields[i].text);
    }
    bool onLButtonDblClick(int, const Point& point) override
    {
        int i = fieldAt(point);
        if (i >= 0) {
            // The listener is copied to a local first, because its handler may replace the
            // listener or remove the field, and the call must not run through an entry that
            // changes under it.
            Reference<EventListener> target(fields[i].listener);
            if (target) {
                Reference<IEvent> event(createWindowEvent(this, WM_LBUTTONDBLCLK, 0));
                target->onEvent(event);
            }
        }
        // The answer is true even where no field or listener was hit.
        return true;
    }

private:
    int find(unsigned int id)
    {
        for (uint32_t i = 0; i < fields.size(); ++i)
            if (fields[i].id == id)
                return static_cast<int>(i);
        return -1;
    }
    // Answers the index of the field under the point, or -1. The bounds are copied in field order,
    // so the index found there is valid for fields as well.
    int fieldAt(const Point& point)
    {
        vector<Rect> bounds;
        for (const StatusField& f : fields)
            bounds.add(f.bounds);
        return hitTestStatusFields(bounds, getClientAreaBounds(), point);
    }
    // Field bounds follow every change of the row, not only the next layout
    // of the parent.
    void changed()
    {
        // Layout comes before the repaint request, so that paint() finds bounds that match the
        // fields.
        layout();
        invalidate(false);
    }

    vector<StatusField> fields;
    Insets margins;
};

} // namespace

IStatusBar* createStatusBar() { return new StatusBar(); }
