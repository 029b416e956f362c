// Optional, wrapped and tuple views in a field pane under real keys: typing
// on the placeholder, Insert, Delete and Backspace, what a store writes
// when disabled or hidden, and validation passed through the composites.
#include <gtest/gtest.h>

#include <string>

#include "kwt/panes/field_pane.h"
#include "kwt/view/aview.h"
#include "gen/form/add_view_to_pane.h"
#include "kwt/view/opt_edit_view.h"
#include "kwt/view/opt_view.h"
#include "kwt/view/text_edit_view.h"
#include "kwt/view/tuple_view.h"
#include "kwt/view/wrapped_view.h"
#include "kwt/widget/static_box.h"
#include "kwt/widget/text_edit.h"
#include "tests/kwt_edit/send_keys.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/views/view_fixture.h"

namespace {

// Each test gets its own field pane on the test board. add loads a view from the test's variables,
// so those must be set before it is called.
class OptionalViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board = showBoard();
        // The size is taken before a test can change it, since TearDown restores from it. The
        // rectangle is in screen coordinates, hence the subtraction there.
        GetWindowRect(board->getHandle(), &boardRect);
        pane = createFieldPane(false);
        place(board.get(), pane, Rect(0, 0, 500, 400));
    }
    // Switching the deck's page relays out the top window, which the test
    // board answers with size 0: the board gets its size back for the
    // tests after this one.
    void TearDown() override
    {
        clearBoard(board.get());
        SetWindowPos(board->getHandle(), nullptr, 0, 0, boardRect.right - boardRect.left,
                     boardRect.bottom - boardRect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pumpPending();
    }
    void add(IView* view)
    {
        addViewToPane(pane, view, string());
        view->load();
        pane->layout();
        pumpPending();
    }
    // The argument is not used: the whole pane is searched and the first text widget wins, so a
    // test may have just one text field in the pane.
    ITextEdit* field(IView* inner)
    {
        (void)inner;
        for (IWindow* w : allWindows(pane))
            if (ITextEdit* t = static_cast<ITextEdit*>(w->cast(TYPE_ID_READ_ONLY_TEXT)))
                return t;
        return nullptr;
    }
    // Collects the tree level by level: out serves as result and as work list, growing while the
    // loop runs. It has to be indexed, not iterated, because push_back can move the elements.
    static std::vector<IWindow*> allWindows(IWindow* root)
    {
        std::vector<IWindow*> out{root};
        for (size_t i = 0; i < out.size(); ++i)
            for (IWindow* c = out[i]->getChild(nullptr); c; c = out[i]->getChild(c))
                out.push_back(c);
        return out;
    }

    Reference<Board> board;
    IFieldPane* pane = nullptr;
    RECT boardRect = {};
};

TEST_F(OptionalViewsTest, KeysProvideAndWithdraw)
{
    unsigned char present = 0;
    string text;
    Reference<StringConvertor> conv(new StringConvertor());
    Reference<OptEditView> view(static_cast<OptEditView*>(
        optEditView(&present, string("Comment"), textView("Comment", &text, conv.get(), 10, 1), string(), nullptr)));
    add(view.get());
    EXPECT_FALSE(view->isProvided());
    bringToFront(board->getHandle());

    // A letter typed on the placeholder provides the value and starts it.
    view->getPlaceholder()->requestFocus();
    // The focus change has to be through before the keys are sent, or they could miss the
    // placeholder.
    pumpPending();
    sendKeys({'K'});
    settleInput();
    EXPECT_TRUE(view->isProvided());
    ITextEdit* edit = field(view->getInner());
    ASSERT_TRUE(edit != nullptr);
    EXPECT_EQ("k", textOf(edit));
    EXPECT_TRUE(edit->hasFocus());

    // Backspace on a non-empty field edits; on the empty field it withdraws.
    sendKeys({VK_BACK});
    // The first Backspace removes the "k" and leaves an empty but provided value; the second one
    // finds nothing to delete and withdraws.
    EXPECT_TRUE(view->isProvided());
    sendKeys({VK_BACK});
    EXPECT_FALSE(view->isProvided());

    // A space provides without being typed; Delete on the empty field withdraws.
    view->getPlaceholder()->requestFocus();
    pumpPending();
    sendKeys({VK_SPACE});
    EXPECT_TRUE(view->isProvided());
    // The space that provided the value must not end up in the field.
    EXPECT_EQ("", textOf(edit));
    sendKeys({VK_DELETE});
    EXPECT_FALSE(view->isProvided());

    // Insert provides.
    view->getPlaceholder()->requestFocus();
    pumpPending();
    sendKeys({VK_INSERT});
    EXPECT_TRUE(view->isProvided());
    view->store();
    EXPECT_EQ(1, present);
}

TEST_F(OptionalViewsTest, DisabledStoresNotProvidedAndHiddenOnlyReloads)
{
    unsigned char present = 1;
    string text("abc");
    Reference<StringConvertor> conv(new StringConvertor());
    Reference<OptEditView> view(static_cast<OptEditView*>(
        optEditView(&present, string("Comment"), textView("Comment", &text, conv.get(), 10, 1), string(), nullptr)));
    add(view.get());
    EXPECT_TRUE(view->isProvided());
    view->withdraw();
    view->hide();
    // A hidden view writes nothing on store and loads again instead: present is still 1, so the
    // withdrawal is undone and the view is provided once more.
    view->store();
    EXPECT_EQ(1, present);
    EXPECT_TRUE(view->isProvided());
    view->show();
    view->disable();
    // A disabled view stores as not provided: it writes 0 to the presence byte and is withdrawn
    // itself, but leaves the value alone, so text is still "abc".
    view->store();
    EXPECT_EQ(0, present);
    EXPECT_FALSE(view->isProvided());
    EXPECT_EQ(std::string("abc"), std::string(text.c_str()));
    // The forms read the presence byte through type id 211.
    EXPECT_EQ(static_cast<void*>(&present), view->cast(TYPE_ID_PRESENCE_FLAG));
}

TEST_F(OptionalViewsTest, WithdrawingAnInvalidValueReloadsIt)
{
    unsigned char present = 1;
    string text("ok");
    Reference<StringConvertor> conv(new StringConvertor());
    Reference<OptEditView> view(static_cast<OptEditView*>(
        optEditView(&present, string("Comment"), textView("Comment", &text, conv.get(), 10, 1), string(), nullptr)));
    add(view.get());
    ITextEdit* edit = field(view->getInner());
    ASSERT_TRUE(edit != nullptr);
    bringToFront(board->getHandle());
    edit->requestFocus();
    pumpPending();
    sendKeys({VK_END, 'X'});
    EXPECT_FALSE(view->isValid());
    // Withdrawing throws the invalid input away by loading from text, which was not stored to and
    // still holds "ok". Otherwise the withdrawn view would stay invalid.
    view->withdraw();
    EXPECT_TRUE(view->isValid());
    EXPECT_EQ("ok", textOf(edit));
    EXPECT_EQ(std::string("ok"), std::string(text.c_str()));
}

TEST_F(OptionalViewsTest, WrappedViewShowsTheDefaultAndStoringClears)
{
    string text;
    Reference<StringConvertor> conv(new StringConvertor());
    // There is no presence byte here: the value alone carries the state, and while text holds its
    // default the view counts as not provided.
    Reference<OptEditView> view(static_cast<OptEditView*>(
        wrappedView(string("Note"), &text, conv.get(), textView("Note", &text, conv.get(), 10, 1))));
    add(view.get());
    EXPECT_FALSE(view->isProvided());
    text = "kept";
    view->load();
    EXPECT_TRUE(view->isProvided());
    view->withdraw();
    // Storing a withdrawn view has to overwrite "kept", where an optional view with a presence
    // byte of its own keeps its text.
    view->store();
    EXPECT_EQ(std::string(""), std::string(text.c_str()));
}

// A part that validates asynchronously.
class Validating : public AView {
public:
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    bool isVisible() override { return true; }
    // The listener is neither kept nor called, which is why the test can pass null.
    bool isValidating(EventListener*) override { return validating; }
    void cancelValidation() override { ++cancelled; }
    bool validating = false;
    int cancelled = 0;
};

TEST_F(OptionalViewsTest, CompositesPassValidationOn)
{
    Reference<Validating> a(new Validating), b(new Validating);
    Reference<IView> tuple(tupleView(string("Range"), a.get(), b.get(), string("-")));
    EXPECT_FALSE(tuple->isValidating(nullptr));
    b->validating = true;
    // One validating part is enough, and it is the second one, so a false from the first must not
    // end the search.
    EXPECT_TRUE(tuple->isValidating(nullptr));
    tuple->cancelValidation();
    EXPECT_EQ(1, a->cancelled);
    EXPECT_EQ(1, b->cancelled);

    unsigned char present = 1;
    Reference<Validating> inner(new Validating);
    Reference<OptEditView> opt(
        static_cast<OptEditView*>(optEditView(&present, string("Peer"), inner.get(), string(), nullptr)));
    inner->validating = true;
    EXPECT_TRUE(opt->isValidating(nullptr));
    opt->cancelValidation();
    EXPECT_EQ(1, inner->cancelled);
}

TEST_F(OptionalViewsTest, OptViewGreyForTheDefault)
{
    string text("value");
    Reference<StringConvertor> conv(new StringConvertor());
    struct Case {
        unsigned char present;
        const char* shown;
        // 0 shows nothing, 1 shows the value in the normal colour and 2 shows it grey; the row
        // with 7 makes sure that grey is not tied to the number 2.
        bool grey;
    } cases[] = {{0, "", false}, {1, "value", false}, {2, "value", true}, {7, "value", true}};
    for (const Case& c : cases) {
        unsigned char present = c.present;
        Reference<IView> view(optView(string("Cost"), &present, &text, conv.get()));
        add(view.get());
        IWindow* box = nullptr;
        // There is no break, so the last match wins. Titles can be statics too and must be left
        // out, or the box could be a title.
        for (IWindow* w : allWindows(pane))
            if (w->cast(TYPE_ID_STATIC) && !w->cast(TYPE_ID_FIELD_TITLE))
                box = w;
        ASSERT_TRUE(box != nullptr);
        EXPECT_EQ(std::string(c.shown), textOf(box)) << int(c.present);
        if (c.present) {
            pumpPending();
            Capture shot(board.get());
            // Inside the sunken frame, which is drawn in the shadow colour.
            Rect r = box->getClientAreaBounds();
            r.narrow(Insets(3, 3, 3, 3));
            int grey = shot.count(r, sys(COLOR_BTNSHADOW));
            int black = shot.count(r, Color(0, 0, 0));
            // Grey means some shadow-coloured pixels and no black one at all; for present 1, black
            // pixels in the letters make the right side false.
            EXPECT_EQ(c.grey, grey > 0 && black == 0) << int(c.present) << " grey " << grey << " black " << black;
        }
        // The view points at variables of this round, so the board is cleared before they go out
        // of scope. The new pane serves the next round, and TearDown clears the last one.
        clearBoard(board.get());
        pane = createFieldPane(false);
        place(board.get(), pane, Rect(0, 0, 500, 400));
    }
}

} // namespace

#include "kwt/view/bool_edit_view.h"
#include "kwt/view/ip_address_view.h"
#include "kwt/view/num_bar_view.h"
#include "kwt/view/secret_view.h"
#include "kwt/view/tristate_view.h"
#include "views/address_convertors.h"
#include "views/number_convertors.h"

namespace {

// A form with one of each of these views, kept as an artifact for people
// to look at.
TEST_F(OptionalViewsTest, FormOfSpecialViewsScreenshot)
{
    unsigned char passive = 1, negated = 1, present = 0;
    string secret("s3cret"), comment;
    uint32_t address = 0x0101A8C0u, load = 42;
    Reference<StringConvertor> conv(new StringConvertor());
    std::vector<Reference<IView>> views = {
        boolEditView(string("Passive"), &passive),
        tristateView(&negated, textView("Interface", &comment, conv.get(), 12, 1)),
        secretView(string("Secret"), &secret, conv.get()),
        optEditView(&present, string("Comment"), textView("Comment", &comment, conv.get(), 12, 1), string(), nullptr),
        ipAddressView(string("Gateway"), &address, ipAddressConvertor(true)),
        numBarView(string("Load"), &load, numberConvertor(10, 0, 100, 0xFFFFFFFFu, 0), false, 10, 0, 100,
                   vector<unsigned int>(), vector<string>(), vector<Color>()),
    };
    for (auto& v : views)
        add(v.get());
    // The bar is last in the list, so back() reaches it; a view added after it would break this.
    // Steps of 37 modulo 100 give 0, 37, 74, 11, 48 and so on, without a repeat in 20 rounds.
    for (int i = 0; i < 20; ++i) {
        load = static_cast<uint32_t>((i * 37) % 100);
        views.back()->load();
    }
    // Adding the views can have changed the board's size through a new layout, so it gets its size
    // back before the picture is taken.
    SetWindowPos(board->getHandle(), nullptr, 0, 0, boardRect.right - boardRect.left, boardRect.bottom - boardRect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pane->layout();
    board->invalidate(true);
    board->update();
    pumpPending();
    EXPECT_TRUE(takeScreenshot(board->getHandle(), "special_views.png"));
}

} // namespace
