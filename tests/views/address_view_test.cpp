// Winsock's header comes before the system's own.
#include <winsock2.h>

// The address view: dotted texts need no lookup, host names are resolved
// when the field is left (bounded waits: test machines have no DNS), an
// edit cancels a pending lookup, and the resolved address is stored.
#include <gtest/gtest.h>

#include <string>

#include "kwt/model/empty_event.h"
#include "kwt/panes/field_pane.h"
#include "gen/form/add_view_to_pane.h"
#include "kwt/view/ip_address_view.h"
#include "kwt/view/object_views.h"
#include "kwt/widget/host_lookup.h"
#include "kwt/widget/text_edit.h"
#include "tests/kwt_edit/send_keys.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/views/view_fixture.h"
#include "views/address_convertors.h"

namespace {

// Counts its calls, so a test can tell one notification from none or from several.
class Told : public EventListener {
public:
    void onEvent(IEvent*) override { ++count; }
    int count = 0;
};

// Gives each test a shown board with an empty field pane, and takes the board down again
// afterwards. Tests add their view through make() and use waitAnswered() when a host name has to
// be resolved.
class AddressViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program starts Winsock at start-up; the test does it itself.
        static bool started = false;
        // Static, so one successful start serves all tests of the process; after a failed start
        // the next test tries again.
        if (!started) {
            WSADATA data;
            started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        }
        board = showBoard();
        pane = createFieldPane(false);
        place(board.get(), pane, Rect(0, 0, 500, 400));
    }
    void TearDown() override
    {
        // Clearing comes before pumping, so that messages left over from the widgets are handled
        // here and not in the next test.
        clearBoard(board.get());
        pumpPending();
    }
    // Builds the view, puts it in the pane, loads it from the integer and lays it out. The view
    // keeps the pointer and store() writes through it, so the integer must still exist when
    // store() is called.
    Reference<IpAddressView> make(uint32_t* value)
    {
        Reference<IpAddressView> view(
            static_cast<IpAddressView*>(ipAddressView(string("Gateway"), value, ipAddressConvertor(true))));
        addViewToPane(pane, view.get(), string());
        view->load();
        pane->layout();
        pumpPending();
        return view;
    }
    // Waits (bounded) until the view's lookup has been answered.
    bool waitAnswered(IpAddressView* view)
    {
        // Pumps rather than sleeps, so that messages are handled while waiting. After 200 rounds
        // it gives up and returns false, which fails the caller's assertion instead of hanging the
        // run.
        for (int i = 0; i < 200 && view->isLookingUp(); ++i)
            pumpFor(25);
        return !view->isLookingUp();
    }

    Reference<Board> board;
    // Replaced in SetUp for each test and not used after the board is cleared.
    IFieldPane* pane = nullptr;
};

TEST_F(AddressViewTest, DottedTextNeedsNoLookup)
{
    uint32_t value = 0;
    Reference<IpAddressView> view = make(&value);
    view->getEditor()->setText(string("10.0.0.1"));
    Reference<Told> told(new Told);
    // isValidating() is more than a question: for a name it starts a lookup and keeps the listener
    // for the answer. For a dotted text it returns false and there is nothing to wait for.
    EXPECT_FALSE(view->isValidating(told.get()));
    EXPECT_FALSE(view->isLookingUp());
    EXPECT_TRUE(view->isValid());
    view->store();
    EXPECT_EQ("10.0.0.1", std::string(ipAddressConvertor(true)->format(&value).c_str()));
}

TEST_F(AddressViewTest, LocalhostResolvesAndStoresTheAddressNotTheName)
{
    uint32_t value = 0;
    Reference<IpAddressView> view = make(&value);
    view->getEditor()->setText(string("localhost"));
    // Until an answer arrives a host name counts as invalid, so validity must be asked again after
    // the lookup.
    EXPECT_FALSE(view->isValid());
    Reference<Told> told(new Told);
    ASSERT_TRUE(view->isValidating(told.get()));
    ASSERT_TRUE(waitAnswered(view.get()));
    EXPECT_EQ(1, told->count);
    EXPECT_TRUE(view->isValid());
    // The answer is there: asking again starts nothing.
    EXPECT_FALSE(view->isValidating(told.get()));
    view->store();
    EXPECT_EQ("127.0.0.1", std::string(ipAddressConvertor(true)->format(&value).c_str()));
}

TEST_F(AddressViewTest, UnresolvableNameStaysInvalid)
{
    uint32_t value = 0;
    Reference<IpAddressView> view = make(&value);
    view->getEditor()->setText(string("nowhere.invalid"));
    Reference<Told> told(new Told);
    // Not asserted, since the test accepts a name that is turned down without a pending lookup. In
    // both cases the field must end up invalid.
    if (view->isValidating(told.get())) {
        ASSERT_TRUE(waitAnswered(view.get()));
    }
    EXPECT_FALSE(view->isValid());
    string title, text;
    view->reportError(title, text);
    EXPECT_EQ("Wrong Gateway", std::string(title.c_str()));
    EXPECT_EQ("Error in Gateway - ip address expected!", std::string(text.c_str()));
}

TEST_F(AddressViewTest, CancelledLookupIsIgnoredAndItsBufferFreedOnReply)
{
    uint32_t value = 0;
    Reference<IpAddressView> view = make(&value);
    // The counter is not tied to this view and may already be above zero, so the check at the end
    // compares with this start value.
    unsigned int before = unansweredHostLookups();
    view->getEditor()->setText(string("localhost"));
    Reference<Told> told(new Told);
    ASSERT_TRUE(view->isValidating(told.get()));
    view->cancelValidation();
    EXPECT_FALSE(view->isLookingUp());
    // Leaves time for a late reply, which must neither reach the listener nor make the field
    // valid.
    for (int i = 0; i < 40; ++i)
        pumpFor(25);
    EXPECT_EQ(0, told->count);
    EXPECT_FALSE(view->isValid());
    // A reply that came after the cancel freed its buffer; one that never
    // comes keeps it.
    EXPECT_LE(unansweredHostLookups(), before + 1);
}

TEST_F(AddressViewTest, FormWaitsForTheLookupAndTellsOnce)
{
    uint32_t value = 0;
    Reference<IpAddressView> view = make(&value);
    view->getEditor()->setText(string("localhost"));
    Reference<IObjectViews> form(createObjectViews(nullptr, nullptr));
    form->add("gateway", view.get());
    Reference<Told> told(new Told);
    string title, text;
    // The result is ignored because the name has no address yet. What counts is the next call,
    // where the form reports the pending lookup of its view.
    form->validate(title, text);
    ASSERT_TRUE(form->isValidating(told.get()));
    ASSERT_TRUE(waitAnswered(view.get()));
    // One more pump after the answer, so that a second notification would show up in the count.
    pumpPending();
    EXPECT_EQ(1, told->count);
    EXPECT_FALSE(form->isValidating(told.get()));
}

// Typed by the user and left: a name is looked up on blur, a dotted
// address never is.
TEST_F(AddressViewTest, LeavingTheFieldLooksUpANameOnly)
{
    uint32_t value = 0, other = 0;
    Reference<IpAddressView> view = make(&value);
    // A second field is needed to take the focus, because leaving the first one is what starts the
    // lookup.
    Reference<IpAddressView> next = make(&other);
    bringToFront(board->getHandle());
    // Keys are virtual key codes, which for letters and digits equal the upper-case character; the
    // dot needs VK_OEM_PERIOD.
    struct Case {
        std::vector<WORD> keys;
        bool looksUp;
    } cases[] = {
        {{'L', 'O', 'C', 'A', 'L', 'H', 'O', 'S', 'T'}, true},
        {{'1', '0', VK_OEM_PERIOD, '0', VK_OEM_PERIOD, '0', VK_OEM_PERIOD, '7'}, false},
    };
    for (const Case& c : cases) {
        view->getEditor()->requestFocus();
        pumpPending();
        // Empties the field from its end. Sixteen backspaces cover the longest dotted address,
        // which has 15 characters, and the "localhost" left by the first case.
        sendKeys({VK_END});
        for (int i = 0; i < 16; ++i)
            sendKeys({VK_BACK});
        sendKeys(c.keys);
        EXPECT_TRUE(view->isModified());
        next->getEditor()->requestFocus();
        pumpPending();
        if (c.looksUp) {
            // The answer may already have come during the pump above, so a finished lookup is as
            // good as a pending one.
            ASSERT_TRUE(view->isLookingUp() || view->isValid());
            ASSERT_TRUE(waitAnswered(view.get()));
        } else {
            EXPECT_FALSE(view->isLookingUp());
        }
        EXPECT_TRUE(view->isValid()) << textOf(view->getEditor());
    }
    // The dotted case ran last, so its address is the one stored.
    view->store();
    EXPECT_EQ("10.0.0.7", std::string(ipAddressConvertor(true)->format(&value).c_str()));
}

} // namespace
