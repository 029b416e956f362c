/*
 * Keeps a toolbar's buttons in one vector, the leading group before the trailing one, and turns
 * them into window bounds. Their sizes go through slots() and params() to the arithmetic in
 * toolbar_layout, and the placements come back by index in layoutButtons(). Text widths are
 * measured only when needed: changes clear textWidthsValid, and computeSize() and layout() call
 * measureTexts() before they read a size. In a vertical toolbar, visible leading buttons that do
 * not fit become entries of the "More..." menu, and onMore() turns a chosen item back into a press
 * of its button.
 */
#include "kwt/menu/toolbar.h"

#include "foundation/vector.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/menu/toolbar_button.h"
#include "kwt/menu/toolbar_layout.h"
#include "kwt/window/bounds_context.h"

namespace {

const int BUTTON_GAP = 2;

class Toolbar : public IToolbar {
public:
    // textWidthsValid may start as true because there is no text yet; insert() clears it when the
    // first text arrives.
    explicit Toolbar(bool vertical)
        : vertical(vertical), insets(2, 2, 2, 2), leadingCount(0), defaultButton(nullptr), textWidthsValid(true),
          nextId(FIRST_AUTOMATIC_ID), more(nullptr)
    {
        if (vertical) {
            // Trailing buttons are sorted by id and laid out from the far end, so MORE_ID (32768)
            // sits last as long as the other ids are lower; automatic ids start at 16384.
            addTrailingButton(MORE_ID, string("More..."), nullptr, string());
            more = find(MORE_ID);
            moreListener = createListener<Toolbar>(this, &Toolbar::onMore);
            more->listener = moreListener;
        }
    }
    ~Toolbar() override
    {
        for (ToolbarButton* b : buttons)
            b->release();
    }

    void realize(IWindow* parent) override { createLightweight(parent); }
    void* cast(unsigned int id) override
    {
        if (id == TYPE_ID)
            return static_cast<IToolbar*>(this);
        return IWindow::cast(id);
    }
    // The widths are measured again by the next computeSize() or layout(), not here.
    void dpiChanged() override { textWidthsValid = false; }

    Point computeSize(int width, int height) override
    {
        // Must come first: ToolbarButton::width() leaves the text out while its textWidth is 0.
        measureTexts();
        return toolbarComputeSize(slots(), params(), width, height);
    }

    int getBaseline(int) override
    {
        // Has to match bottomPadding() in toolbar_button.cpp. With a padding of 6, insets of 2 and
        // buttons 25 high, a horizontal toolbar asks for a height of 29 and has its baseline at 29
        // - 2 - 6 = 21.
        int bottomPadding = getEMSize(0.1f) + 5;
        if (!vertical)
            return computeSize(-1, 0).y - insets.bottom - bottomPadding;
        if (buttons.size() == 0)
            return 0;
        return buttons[0]->height() - bottomPadding;
    }

    // The first pass leaves "More..." out and lets the other buttons use its room. Only when a
    // leading button does not fit does a second pass reserve that room, which can push out further
    // buttons, so the menu is built from the second result.
    void layout() override
    {
        measureTexts();
        Reference<IBoundsContext> context(createBoundsContext());
        // A horizontal toolbar never reports an overflow and ends here.
        if (!layoutButtons(context, false))
            return;
        layoutButtons(context, true);
        Reference<IMenu> menu(createPopupMenu());
        bool anyItem = false;
        for (uint32_t i = 0; i < leadingCount; ++i) {
            ToolbarButton* b = buttons[i];
            // A left-out button has an empty rectangle, while an invisible one keeps its old
            // bounds and must not show up in the menu; hence both tests.
            if (!b->isVisible() || !b->getBounds().isEmpty())
                continue;
            if (!b->text.empty()) {
                // The item carries the button's id, which is how onMore() finds the button again.
                menu->addItem(b->id, b->text, false);
                anyItem = true;
            } else if (anyItem) {
                // anyItem keeps the menu from starting with a separator.
                menu->addSeparator(b->id);
            }
        }
        more->menu = menu;
    }

    void setDefaultButton(unsigned int id) override
    {
        if (defaultButton) {
            defaultButton->set(ToolbarButton::IS_DEFAULT, false);
            defaultButton->invalidate(false);
        }
        // An unknown id leaves the toolbar without a default button.
        defaultButton = find(id);
        if (defaultButton) {
            defaultButton->set(ToolbarButton::IS_DEFAULT, true);
            defaultButton->invalidate(false);
        }
    }
    bool hasDefaultButton() override { return defaultButton != nullptr; }
    void setInsets(const Insets& i) override { insets = i; }
    unsigned int addButton(unsigned int id, const string& text, IIcon* icon, const string& tooltip) override
    {
        return insert(true, id, text, icon, tooltip);
    }
    unsigned int addTrailingButton(unsigned int id, const string& text, IIcon* icon, const string& tooltip) override
    {
        return insert(false, id, text, icon, tooltip);
    }
    unsigned int addIconButton(unsigned int id, const string& tooltip, IIcon* icon) override
    {
        return addButton(id, string(), icon, tooltip);
    }
    unsigned int addTrailingIconButton(unsigned int id, const string& tooltip, IIcon* icon) override
    {
        return addTrailingButton(id, string(), icon, tooltip);
    }
    // With neither text nor icon, ToolbarButton counts as a separator.
    unsigned int addSeparator(unsigned int id) override { return addButton(id, string(), nullptr, string()); }
    unsigned int addTrailingSeparator(unsigned int id) override
    {
        return addTrailingButton(id, string(), nullptr, string());
    }
    unsigned int addTextButton(unsigned int id, const string& text, EventListener* listener) override
    {
        unsigned int given = addButton(id, text, nullptr, string());
        // Uses the id that was handed back, since the one passed in may be AUTOMATIC_ID.
        setListener(given, listener);
        return given;
    }
    void setButtonEnabled(unsigned int id, bool enabled) override
    {
        if (ToolbarButton* b = find(id))
            b->setEnabled(enabled);
    }
    void removeButton(unsigned int id) override
    {
        for (uint32_t i = 0; i < buttons.size(); ++i) {
            ToolbarButton* b = buttons[i];
            if (b->id != id)
                continue;
            // defaultButton and more hold no reference of their own, so they are cleared before
            // the button can go away.
            if (defaultButton == b)
                defaultButton = nullptr;
            if (b == more)
                more = nullptr;
            b->destroy();
            remove(b);
            buttons.erase(buttons.begin() + i);
            // Removing index 1 of three leading buttons leaves a count of 2; removing a trailing
            // button leaves the count alone.
            if (i < leadingCount)
                --leadingCount;
            // The vector's reference is given up last, once nothing here uses the button any more.
            b->release();
            layout();
            return;
        }
    }
    void setButtonVisible(unsigned int id, bool visible) override
    {
        ToolbarButton* b = find(id);
        if (!b || b->isVisible() == visible)
            return;
        b->setVisible(visible);
        relayout();
    }
    void setButtonMenu(unsigned int id, IMenu* menu) override
    {
        if (ToolbarButton* b = find(id))
            b->menu = menu;
    }
    void setButtonText(unsigned int id, const string& text) override
    {
        ToolbarButton* b = find(id);
        if (!b)
            return;
        // An empty text hides the button and keeps the old text; storing it would turn a button
        // without an icon into a separator.
        if (text.empty()) {
            setButtonVisible(id, false);
            return;
        }
        if (!(b->text == text)) {
            b->text = text;
            b->invalidate(false);
        }
        textWidthsValid = false;
    }
    void setToggle(unsigned int id) override
    {
        // From then on, releasing the mouse over the button flips CHECKED in
        // ToolbarButton::onLButtonUp().
        if (ToolbarButton* b = find(id))
            b->set(ToolbarButton::TOGGLE, true);
    }
    bool isChecked(unsigned int id) override
    {
        ToolbarButton* b = find(id);
        return b && b->has(ToolbarButton::CHECKED);
    }
    void setChecked(unsigned int id, bool checked) override
    {
        if (ToolbarButton* b = find(id)) {
            b->set(ToolbarButton::CHECKED, checked);
            b->invalidate(false);
        }
    }
    void clickButton(unsigned int id) override
    {
        ToolbarButton* b = find(id);
        if (b && b->isVisible() && b->isEnabled())
            b->press();
    }
    void setListener(unsigned int id, EventListener* listener) override
    {
        if (ToolbarButton* b = find(id))
            b->listener = listener;
    }
    void removeListener(unsigned int id) override
    {
        if (ToolbarButton* b = find(id))
            b->listener = nullptr;
    }
    void removeAllListeners() override
    {
        for (ToolbarButton* b : buttons)
            b->listener = nullptr;
    }
    void setButtonTabStop(unsigned int id, bool tabStop) override
    {
        if (ToolbarButton* b = find(id))
            b->set(ToolbarButton::TAB_STOP, tabStop);
    }
    IWindow* getButton(unsigned int id) override { return find(id); }
    IMenu* getMoreMenu() override { return more ? more->menu.get() : nullptr; }

private:
    static int largest(int a, int b) { return a < b ? b : a; }

    ToolbarButton* find(unsigned int id)
    {
        // insert() does not reject duplicate ids; the first match in vector order wins.
        for (ToolbarButton* b : buttons)
            if (b->id == id)
                return b;
        return nullptr;
    }

    // Keeps each group sorted by id and answers the id used. Adding 20 to leading ids 10 and 30
    // puts it at index 1; an equal id goes behind the existing one. Ids compare as signed numbers,
    // so those from 0x80000000 up sort before 0.
    unsigned int insert(bool leading, unsigned int id, const string& text, IIcon* icon, const string& tooltip)
    {
        if (id == AUTOMATIC_ID)
            id = nextId++;
        ToolbarButton* b =
            new ToolbarButton(id, text, tooltip, icon, vertical ? ToolbarButton::IN_VERTICAL_TOOLBAR : 0);
        // The vector's own reference, given back in removeButton() or the destructor.
        b->addRef();
        uint32_t from = leading ? 0 : leadingCount;
        uint32_t to = leading ? leadingCount : buttons.size();
        uint32_t at = to;
        for (uint32_t i = from; i < to; ++i)
            if (static_cast<int>(buttons[i]->id) > static_cast<int>(id)) {
                at = i;
                break;
            }
        buttons.insert(buttons.begin() + at, b);
        // Has to follow the insertion, so that leadingCount remains the index of the first
        // trailing button.
        if (leading)
            ++leadingCount;
        add(b);
        // width() ignores textWidth for a button without text, so icons and separators need no new
        // measuring.
        if (!text.empty())
            textWidthsValid = false;
        if (isRealized())
            layout();
        return id;
    }

    void measureTexts()
    {
        if (textWidthsValid)
            return;
        Reference<IDC> dc(createWindowDC(this));
        int widest = getEMSize(5.0f);
        if (dc)
            dc->selectFont(getDefaultGUIFont());
        for (ToolbarButton* b : buttons) {
            b->textWidth = 0;
            if (!b->text.empty() && dc)
                b->textWidth = static_cast<unsigned int>(dc->getTextSize(b->text).x);
            widest = largest(widest, static_cast<int>(b->textWidth));
        }
        // Buttons in a column share the widest text, at least 5 em. If 5 em is 60 pixels, texts of
        // 40 and 85 both get 85, and texts of 40 and 50 both get 60.
        if (vertical)
            for (ToolbarButton* b : buttons)
                b->textWidth = static_cast<unsigned int>(widest);
        textWidthsValid = true;
    }

    vector<ToolbarSlot> slots()
    {
        vector<ToolbarSlot> all;
        all.reserve(buttons.size());
        // Invisible buttons get a slot too, so that one index fits buttons, slots and placements
        // alike.
        for (ToolbarButton* b : buttons)
            all.add(ToolbarSlot{Point(b->width(), b->height()), b->isVisible(), b == more});
        return all;
    }

    ToolbarParams params() const { return ToolbarParams{vertical, insets, BUTTON_GAP, leadingCount}; }

    // Answers whether leading buttons did not fit (vertical toolbars only).
    bool layoutButtons(IBoundsContext* context, bool showMore)
    {
        vector<ToolbarPlacement> placements;
        bool overflow = toolbarLayout(slots(), params(), getClientAreaBounds(), showMore, placements);
        for (uint32_t i = 0; i < buttons.size(); ++i) {
            if (!placements[i].placed)
                continue;
            ToolbarButton* b = buttons[i];
            b->setBounds(context, placements[i].bounds, 0);
            // The TAB_STOP flag remembers the setting while a button is left out, so the tab stop
            // returns with the next layout that shows it.
            b->setTabStop(placements[i].shown && b->has(ToolbarButton::TAB_STOP));
        }
        return overflow;
    }

    void onMore(IEvent* event)
    {
        // The cast relies on the sender being ToolbarButton::send(), which creates ToolbarEvents.
        // A command of -1 is a plain click and names no button.
        int command = static_cast<ToolbarEvent*>(event)->getCommand();
        if (command >= 0)
            if (ToolbarButton* b = find(static_cast<unsigned int>(command)))
                b->press();
    }

    bool vertical;
    Insets insets;
    vector<ToolbarButton*> buttons;
    uint32_t leadingCount;
    ToolbarButton* defaultButton;
    bool textWidthsValid;
    // Only grows, so the automatic id of a removed button is not handed out again.
    unsigned int nextId;
    // Null in a horizontal toolbar and after the button was removed.
    ToolbarButton* more;
    Reference<EventListener> moreListener;
};

} // namespace

IToolbar* createToolbar(bool vertical) { return new Toolbar(vertical); }
