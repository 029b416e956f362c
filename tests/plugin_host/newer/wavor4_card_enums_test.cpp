// wavor4's card-aware enumerations over a real card object of the plug-in's
// types in the stand-in host: the card's "info" status is the host's status
// object, set by the test; editors are small fakes that show one value and
// keep the listener they are given. The owners' subscriptions and refreshes
// are read from the host's log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/wavor4/band_frequency_enum.h"
#include "plugins/wavor4/card_band_enum.h"
#include "plugins/wavor4/card_slots.h"
#include "plugins/wavor4/chain_enum.h"
#include "plugins/wavor4/power_tables.h"
#include "plugins/wavor4/wavor4.h"
#include "tests/plugin_host/newer/standin_test_api.h"
#include "tests/plugins/plugin_test_support.h"

using namespace plugin_test;

namespace {

// Names the row type used for the card in each test, and CARD_ID is the row's id. The id is also
// spelled out as "id 7" in the expected log texts and is what the radio editor is set to, so
// changing it means changing those expectations too.
const char* const CARD = "Wireless (Atheros 11N)";
const unsigned int CARD_ID = 7;

std::vector<unsigned int> listed(pw::IEnum& e)
{
    pw::vector<unsigned int> out;
    // Each list checked through this helper also checks replacement: an enumeration that only
    // appended would return 12345 as its first value and fail the comparison.
    out.push_back(12345); // replaced, not appended to
    e.values(out);
    return std::vector<unsigned int>(out.begin(), out.end());
}

std::string handlerLog()
{
    // The first call has no buffer and only yields the length; the extra byte makes room for the
    // terminator, which pop_back then drops. The log keeps growing, so tests remember its size as
    // a mark and compare just what came after it.
    std::string text(quenlib_test_handler_log(nullptr, 0) + 1, '\0');
    quenlib_test_handler_log(&text[0], static_cast<unsigned int>(text.size()));
    text.pop_back();
    return text;
}

// An editor showing one value; it keeps the listeners it is given.
class FakeEditor : public pw::IView {
public:
    explicit FakeEditor(unsigned int shown) : shown(shown) {}
    // Hands out the address of the member itself, so a reader that asks again after change() sees
    // the new value, and the pointer is good only while the editor lives.
    void* getValue() override { return &shown; }
    void addValueListener(pw::EventListener* l) override { listeners.push_back(l); }
    void removeValueListener(pw::EventListener* l) override
    {
        for (size_t i = 0; i < listeners.size(); ++i)
            if (listeners[i] == l)
                listeners.erase(listeners.begin() + static_cast<long>(i));
    }
    // The new value is stored before anyone is told, because the event is null and a listener has
    // to come back through getValue() to learn it. The loop walks a copy, so a listener may add or
    // remove itself during onEvent without upsetting the iteration.
    void change(unsigned int value)
    {
        shown = value;
        std::vector<pw::EventListener*> told = listeners;
        for (pw::EventListener* l : told)
            l->onEvent(nullptr);
    }
    unsigned int shown;
    // Plain pointers that keep nothing alive. Tests read this list directly to see whether an
    // enumeration has attached to the editor or let go of it.
    std::vector<pw::EventListener*> listeners;
};

// A base enumeration naming the values given.
class FakeBase : public pw::IEnum {
public:
    explicit FakeBase(std::vector<unsigned int> named) : named(named) {}
    void values(pw::vector<unsigned int>& out) override
    {
        out.clear();
        for (unsigned int v : named)
            out.push_back(v);
    }
    // On an unknown value this returns false and leaves the output text as it was.
    bool name(unsigned int value, pw::string& out) override
    {
        for (unsigned int v : named)
            if (v == value) {
                out = pw::string(("band " + std::to_string(v)).c_str());
                return true;
            }
        return false;
    }
    std::vector<unsigned int> named;
};

// Every event it hears, as "kind value" lines.
class HeardEvents : public pw::EventListener {
public:
    void onEvent(pw::IBase* event) override
    {
        // The cast is unchecked, so this listener may only be attached to sources that send an
        // EnumEvent or null. A null event is recorded as "none" and thus still counts as one
        // heard.
        pw::EnumEvent* e = static_cast<pw::EnumEvent*>(event);
        heard.push_back(e ? std::to_string(e->kind) + " " + std::to_string(e->value) : "none");
    }
    std::vector<std::string> heard;
};

class Wavor4CardEnums : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the address is used, and a static keeps it valid from one test to the next.
        static char module;
        pw::moduleHandle = &module;
        pw::registerCtor(pw::pluginConstructor);
        // The handle and the constructor are registered before the host is asked to construct, and
        // the row is made only after that. A failed assertion here ends SetUp, and gtest then
        // skips the test body but still runs TearDown.
        ASSERT_EQ(quenlib_test_construct(), 1);
        card = quenlib_test_row(CARD, CARD_ID);
        ASSERT_TRUE(card);
        info = quenlib_test_status(card, "info");
        ASSERT_TRUE(info);
    }
    // The constructor installs the announcing hooks: later tests make
    // counted objects of their own.
    void TearDown() override
    {
        quenlib_test_reset();
        pw::setBaseAllocHooks(nullptr, nullptr);
    }

    // A static_cast from void* adjusts nothing, so this relies on the host having handed out the
    // row as a pw::IObject pointer in the first place. The same holds for the status below.
    pw::IObject* object() { return static_cast<pw::IObject*>(card); }
    pw::IObject* infoObject() { return static_cast<pw::IObject*>(info); }
    void setNumbers(void* on, const char* slot, const std::vector<unsigned int>& values)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which carries on with the
        // slot not set; the slot name in the message tells which one it was. An empty vector is
        // passed on as a count of zero.
        ASSERT_EQ(quenlib_test_set_u32s(on, slot, values.data(), static_cast<unsigned int>(values.size())), 1) << slot;
    }
    void setTexts(const char* slot, const std::vector<const char*>& texts)
    {
        ASSERT_EQ(quenlib_test_set_texts(info, slot, texts.data(), static_cast<unsigned int>(texts.size())), 1) << slot;
    }
    // What the host's log gained since the mark.
    std::string logSince(size_t mark) { return handlerLog().substr(mark); }

    void* card = nullptr;
    void* info = nullptr;
};

// The comparison covers order as well as content: an added band stands directly behind the bit it
// belongs to. Bits 9 and 10 therefore list as 9, 102, 10, 101 and not in numeric order, while 100
// comes after 3 and is absent when bit 3 stands alone.
TEST_F(Wavor4CardEnums, BandsAreTheCardsBitsWithTheOnlyBandsTheBaseNames)
{
    const struct {
        const char* what;
        unsigned int bands;
        std::vector<unsigned int> named;
        std::vector<unsigned int> expected;
    } cases[] = {
        {"bits 0 and 3 add 100", (1u << 0) | (1u << 3), {0, 3, 100}, {0, 3, 100}},
        {"bit 3 alone", 1u << 3, {0, 3, 100}, {3}},
        {"bits 9 and 10 add 102 and 101", (1u << 9) | (1u << 10), {9, 10, 101, 102}, {9, 102, 10, 101}},
        {"100 only when named", (1u << 0) | (1u << 3), {0, 3}, {0, 3}},
        {"no bands", 0, {0, 3, 100}, {}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(quenlib_test_set_u32(info, "bands", c.bands), 1);
        // With no radio editor the bits are read from the status of the card passed in. A new
        // enumeration is made for each case, after the status is set, so no case can see the
        // previous one's list.
        pw::ref<pw::IEnum> bands(new pw::CardBandEnum(new FakeBase(c.named), object(), nullptr));
        EXPECT_EQ(listed(*bands.get()), c.expected) << c.what;
    }
}

TEST_F(Wavor4CardEnums, ARadioEditorChoosesTheCardFromTheInterfaceTable)
{
    // The card passed to the enumeration reports band 1 and the other row bands 5 and 6. The two
    // differ so that the result shows whose status was read: 1 must appear in neither case, not
    // even when the shown interface is not found.
    ASSERT_EQ(quenlib_test_set_u32(info, "bands", 1u << 1), 1);
    void* other = quenlib_test_row(CARD, 9);
    ASSERT_EQ(quenlib_test_set_u32(quenlib_test_status(other, "info"), "bands", (1u << 5) | (1u << 6)), 1);
    // The row has to be placed before the enumerations look for id 9. Id 4 is never placed, which
    // makes it the interface that cannot be found.
    ASSERT_EQ(quenlib_test_place(other, 20, 0), 1);
    const struct {
        const char* what;
        unsigned int shown;
        std::vector<unsigned int> expected;
    } cases[] = {
        {"the interface the radio editor shows", 9, {5, 6}},
        {"an interface the table lacks: no bands", 4, {}},
    };
    for (const auto& c : cases) {
        pw::ref<pw::IView> radio(new FakeEditor(c.shown));
        pw::ref<pw::IEnum> bands(new pw::CardBandEnum(new FakeBase({}), object(), radio.get()));
        EXPECT_EQ(listed(*bands.get()), c.expected) << c.what;
    }
    pw::ref<pw::IEnum> base(new FakeBase({1}));
    // This one lives on the stack, so the base is held by a ref declared before it and is released
    // only after it is gone.
    pw::CardBandEnum own(base.get(), object(), nullptr);
    pw::string text;
    EXPECT_TRUE(own.name(1, text));
    EXPECT_STREQ(text.c_str(), "band 1") << "names are the base's";
    EXPECT_FALSE(own.name(2, text));
    // FakeBase does not override listenerInterface, so null is what the base itself answers, and
    // the card's enumeration passes that on.
    EXPECT_EQ(own.listenerInterface(), nullptr) << "the base's listener interface";
}

TEST_F(Wavor4CardEnums, FrequenciesAreThePairsFirstNumbersOfTheShownBandsList)
{
    // The lists hold pairs laid flat, and the entries at even positions are the frequencies. Here
    // 2412, 2417 and 2422 stand at 0, 2 and 4, so the last one counts although its partner is
    // absent. Each slot gets different numbers, so a result shows which list was read.
    setNumbers(info, "freq-2GHz-g", {2412, 1, 2417, 1, 2422});
    setNumbers(info, "freq-5GHz", {5180, 0, 5200, 0});
    setNumbers(info, "freq-2GHz-11n", {2437});
    const struct {
        const char* what;
        unsigned int band;
        std::vector<unsigned int> expected;
    } cases[] = {
        {"band 3 with a lone last number", 3, {2412, 2417, 2422}},
        {"band 100 reads band 3's list", 100, {2412, 2417, 2422}},
        {"band 1", 1, {5180, 5200}},
        {"band 101 reads band 10's list", 101, {2437}},
        {"a band whose list is empty", 9, {}},
        {"a band without a list", 55, {}},
    };
    for (const auto& c : cases) {
        pw::ref<pw::IView> band(new FakeEditor(c.band));
        pw::ref<pw::IEnum> frequencies(new pw::BandFrequencyEnum(object(), band.get()));
        EXPECT_EQ(listed(*frequencies.get()), c.expected) << c.what;
    }

    pw::ref<pw::IView> band(new FakeEditor(3));
    pw::BandFrequencyEnum named(object(), band.get());
    pw::string text;
    // Nothing has called values() on this object yet, so name() has to load the list itself. With
    // band 3 shown, that list is 2412, 2417, 2422, which is why 1 and 5180 are refused below.
    EXPECT_TRUE(named.name(2417, text)) << "the first name fills the list";
    EXPECT_STREQ(text.c_str(), "2417");
    EXPECT_FALSE(named.name(1, text)) << "a pair's second number is no frequency";
    EXPECT_FALSE(named.name(5180, text)) << "another band's frequency";
}

TEST_F(Wavor4CardEnums, FrequenciesFollowTheBandAndTheStatusAndRefreshOnCountry)
{
    setNumbers(info, "freq-2GHz-g", {2412, 1});
    setNumbers(info, "freq-5GHz", {5180, 0});
    // The plain pointer gives access to change() and listeners, which pw::IView lacks, while the
    // ref beside it keeps the editor alive to the end of the test.
    FakeEditor* band = new FakeEditor(3);
    pw::ref<pw::IView> holdBand(band);
    pw::ref<pw::IEnum> frequencies(new pw::BandFrequencyEnum(object(), band));
    pw::ref<HeardEvents> first(new HeardEvents), second(new HeardEvents);

    // Taken after construction, so the two lines expected next come from adding listeners alone.
    // One is for the status and one for the card itself; the second listener adds neither.
    size_t mark = handlerLog().size();
    frequencies->addListener(first.get());
    frequencies->addListener(second.get());
    EXPECT_EQ(logSince(mark), "subscribe status of id 7\nsubscribe id 7\n") << "the first listener subscribes once";
    EXPECT_EQ(band->listeners.size(), 1u);
    EXPECT_EQ(listed(*frequencies.get()), (std::vector<unsigned int>{2412}));

    // The editor calls the enumeration, which drops its list and passes on an event of kind 4 with
    // the value 4294967295, the largest 32-bit number, rather than one event for each frequency.
    // Afterwards 5180 from band 1's list has a name.
    band->change(1);
    EXPECT_EQ(first->heard, (std::vector<std::string>{"4 4294967295"})) << "one reset for every value";
    EXPECT_EQ(second->heard, first->heard);
    pw::string text;
    EXPECT_TRUE(frequencies->name(5180, text)) << "the list was read again for the new band";

    setNumbers(info, "freq-5GHz", {5745, 0});
    // Setting the slot alone tells nobody; the notification does. The answer is 1 although two
    // listeners are attached, since the host knows only the enumeration, which passes the event on
    // to both.
    EXPECT_EQ(quenlib_test_notify(info), 1);
    EXPECT_EQ(first->heard.size(), 2u) << "a new status resets too";
    EXPECT_TRUE(frequencies->name(5745, text));

    // The rows depend on their order. Country goes to 840 in the second row and causes a refresh;
    // the third sets 840 again and must cause none, which holds only because the second ran before
    // it. Mode is a change on the same card that the enumeration has to ignore.
    const struct {
        const char* what;
        const char* slot;
        unsigned int value;
        const char* log;
    } changes[] = {
        {"another slot", "Mode", 3, ""},
        {"Country", "Country", 840, "refresh status of id 7 flags 0\n"},
        {"the same country again", "Country", 840, ""},
        {"Frequency Mode", "Frequency Mode", 2, "refresh status of id 7 flags 0\n"},
    };
    for (const auto& c : changes) {
        ASSERT_EQ(quenlib_test_set_u32(card, c.slot, c.value), 1) << c.slot;
        mark = handlerLog().size();
        EXPECT_EQ(quenlib_test_notify(card), 1) << c.what;
        EXPECT_EQ(logSince(mark), c.log) << c.what;
    }
    // The count is still 2 from the band change and the status notification, so none of the card's
    // notifications reached the listeners directly.
    EXPECT_EQ(first->heard.size(), 2u) << "a refresh asks; the status change tells";

    // One mark serves both removals: the log must still be empty after the first, and the two
    // unsubscribe lines appear only with the second. The third thing undone is the listener on the
    // band editor, which leaves no trace in the log and is checked through its list.
    mark = handlerLog().size();
    frequencies->removeListener(first.get());
    EXPECT_EQ(logSince(mark), "");
    frequencies->removeListener(second.get());
    EXPECT_EQ(logSince(mark), "unsubscribe status of id 7\nunsubscribe id 7\n") << "the last one undoes all three";
    EXPECT_TRUE(band->listeners.empty());
    EXPECT_EQ(quenlib_test_notify(info), 0);
    EXPECT_EQ(quenlib_test_notify(card), 0);
}

TEST_F(Wavor4CardEnums, ChainsAreNamedByIndexAndTheirNameWithinBounds)
{
    // Value 2 is held by chains 1 and 2 but only two names exist. The first match wins, giving "1
    // (b)"; a search from the end would land on index 2, which has no name.
    setNumbers(info, "tx-ht-chains", {1, 2, 2});
    setTexts("tx-ht-chain-names", {"a", "b"});
    setNumbers(info, "rx-ht-chains", {0, 4});
    std::string longName(300, 'x');
    setTexts("rx-ht-chain-names", {longName.c_str()});
    // In the long case "0 (" takes 3 characters and 124 of the x's fill up the 127, so the closing
    // bracket is lost. In the last case value 4 is found at index 1, beyond the single name, and
    // still counts as named, with an empty text.
    const struct {
        const char* what;
        bool rx;
        unsigned int value;
        bool named;
        std::string name;
    } cases[] = {
        {"index and name", false, 2, true, "1 (b)"},
        {"the first index holding the value", false, 1, true, "0 (a)"},
        {"a value no chain holds", false, 7, false, ""},
        {"a long name is cut at 127 characters", true, 0, true, ("0 (" + std::string(300, 'x')).substr(0, 127)},
        {"a chain without a name: empty", true, 4, true, ""},
    };
    for (const auto& c : cases) {
        pw::ref<pw::IEnum> chains(new pw::ChainEnum(infoObject(), c.rx));
        // Starting from a filled text shows that the empty name is really written and not just
        // left over from an empty string. When no name is found, the text is not checked.
        pw::string text("previous");
        EXPECT_EQ(chains->name(c.value, text), c.named) << c.what;
        if (c.named) {
            EXPECT_EQ(std::string(text.c_str()), c.name) << c.what;
        }
    }
    pw::ref<pw::IEnum> tx(new pw::ChainEnum(infoObject(), false));
    pw::ref<pw::IEnum> rx(new pw::ChainEnum(infoObject(), true));
    // Values are listed as the status holds them, duplicates included, even though both 2s get the
    // same name.
    EXPECT_EQ(listed(*tx.get()), (std::vector<unsigned int>{1, 2, 2}));
    EXPECT_EQ(listed(*rx.get()), (std::vector<unsigned int>{0, 4}));
    pw::ref<pw::IEnum> empty(new pw::ChainEnum(nullptr, false));
    EXPECT_EQ(listed(*empty.get()), std::vector<unsigned int>{}) << "no status, no chains";
}

TEST_F(Wavor4CardEnums, ChainsFollowTheStatusWhileListenersAreThere)
{
    pw::ref<pw::IEnum> chains(new pw::ChainEnum(infoObject(), false));
    // A chain enumeration takes listeners itself, so it returns its own pointer here.
    EXPECT_EQ(chains->listenerInterface(), chains.get());
    pw::ref<HeardEvents> first(new HeardEvents), second(new HeardEvents);
    size_t mark = handlerLog().size();
    chains->addListener(first.get());
    chains->addListener(second.get());
    // Only the status is subscribed to; unlike the frequencies, the chains add no subscription to
    // the card itself.
    EXPECT_EQ(logSince(mark), "subscribe status of id 7\n");
    EXPECT_EQ(quenlib_test_notify(info), 1);
    EXPECT_EQ(first->heard, (std::vector<std::string>{"4 4294967295"}));
    EXPECT_EQ(second->heard, first->heard);
    // The listener added first leaves last here, the reverse of the frequency test, so what ends
    // the subscription is the list becoming empty and not the departure of a particular listener.
    chains->removeListener(second.get());
    chains->removeListener(first.get());
    EXPECT_EQ(logSince(mark), "subscribe status of id 7\nunsubscribe status of id 7\n");
    EXPECT_EQ(quenlib_test_notify(info), 0);
}

// An enumeration let go while listeners remain takes its subscriptions back:
// nothing the host keeps points at it afterwards.
TEST_F(Wavor4CardEnums, AnEnumerationLetGoWithListenersUnsubscribes)
{
    // The editor and the listener are declared outside the inner block so that they outlive both
    // enumerations; the editor's list can then still be read, and the host notified, once the
    // enumerations are gone.
    FakeEditor* band = new FakeEditor(3);
    pw::ref<pw::IView> holdBand(band);
    pw::ref<HeardEvents> listener(new HeardEvents);
    {
        pw::ref<pw::IEnum> frequencies(new pw::BandFrequencyEnum(object(), band));
        pw::ref<pw::IEnum> chains(new pw::ChainEnum(infoObject(), true));
        frequencies->addListener(listener.get());
        chains->addListener(listener.get());
    }
    EXPECT_TRUE(band->listeners.empty());
    EXPECT_EQ(quenlib_test_notify(info), 0);
    EXPECT_EQ(quenlib_test_notify(card), 0);
}

// Sized by a first call without a buffer, like handlerLog(). The text describes the view as it is
// at the moment of the call, so a test can call it again after changing a value.
std::string viewText(pw::IView* view)
{
    std::string text(quenlib_test_view(view, nullptr, 0) + 1, '\0');
    quenlib_test_view(view, &text[0], static_cast<unsigned int>(text.size()));
    text.pop_back();
    return text;
}

pw::Slot* slotOf(void* row, const char* caption)
{
    // The slot is found by its caption on the row's type, and the result is a plain pointer that
    // the caller does not release.
    pw::ASlotRef ref = {caption, nullptr};
    return ref.lookupSlot(static_cast<pw::IObject*>(row));
}

// The card-aware slots of a form ask the host for editors over the
// enumerations of what the card reports; read-only requests get the host's
// own views.
TEST_F(Wavor4CardEnums, TheFormsEditorsOfferWhatTheCardReports)
{
    ASSERT_EQ(quenlib_test_set_u32(info, "bands", (1u << 0) | (1u << 3)), 1);
    // The two lists share no frequency, so the text of the frequency view shows which band it was
    // built for.
    setNumbers(info, "freq-2GHz", {2412, 0, 2484, 0});
    setNumbers(info, "freq-2GHz-g", {2437, 1});
    setNumbers(info, "tx-ht-chains", {1, 2});
    setTexts("tx-ht-chain-names", {"a", "b"});
    setNumbers(info, "rx-ht-chains", {0});
    pw::Slot* band = slotOf(card, "Band");
    pw::Slot* frequency = slotOf(card, "Frequency");
    pw::Slot* txChains = slotOf(card, "HT Tx Chains");
    pw::Slot* rxChains = slotOf(card, "HT Rx Chains");
    ASSERT_TRUE(band && frequency && txChains && rxChains);

    pw::Views form;
    // The band view is created first because the frequency view takes its band from the editor
    // already in the form. createView enters these views in the form itself, as the two find()
    // checks show.
    pw::ref<pw::IView> bands(band->createView(object(), false, form));
    pw::ref<pw::IView> frequencies(frequency->createView(object(), false, form));
    pw::ref<pw::IView> tx(txChains->createView(object(), false, form));
    pw::ref<pw::IView> rx(rxChains->createView(object(), true, form));
    EXPECT_EQ(viewText(bands.get()),
              "enumView \"Band\" fixed values [0,3,100] names [2.4GHz-B,2.4GHz-B/G,2.4GHz-only-G]");
    EXPECT_EQ(form.find(band), bands.get());
    EXPECT_EQ(form.find(frequency), frequencies.get());
    EXPECT_EQ(viewText(frequencies.get()), "enumView \"Frequency\" editable values [2412,2484] names [2412,2484]")
        << "the band the form shows (0)";
    // Moving the band editor from 0 to 100 switches the source from "freq-2GHz" to "freq-2GHz-g",
    // so the already created frequency view must now offer 2437 alone.
    ASSERT_EQ(quenlib_test_view_set(bands.get(), 100), 1);
    EXPECT_EQ(viewText(frequencies.get()), "enumView \"Frequency\" editable values [2437] names [2437]");
    EXPECT_EQ(viewText(tx.get()), "smallSetView \"HT Tx Chains\" editable values [1,2] names [0 (a),1 (b)]");
    EXPECT_EQ(viewText(rx.get()), "setView \"HT Rx Chains\" layout 3 values [0] names []")
        << "a chain without a name is named with an empty text";

    // A form of its own keeps this view apart from the band editor above, which is registered
    // under the same slot.
    pw::Views readOnly;
    pw::ref<pw::IView> shown(band->createView(object(), true, readOnly));
    EXPECT_EQ(viewText(shown.get()), "view \"Band\" readOnly");
    EXPECT_EQ(readOnly.find(band), shown.get());
}

// A band slot with a radio slot offers the bands of the interface that the
// radio editor of the same form shows.
TEST_F(Wavor4CardEnums, ARadioSlotsEditorChoosesTheBandsCard)
{
    void* dual = quenlib_test_row("Tandrel Dual", 3);
    ASSERT_TRUE(dual);
    // The bits are set on the card, while the Tandrel row gets none. Bands 9 and 10 can therefore
    // appear only if the id shown by the radio editor was followed to the card, which is placed
    // for that purpose.
    ASSERT_EQ(quenlib_test_set_u32(info, "bands", (1u << 9) | (1u << 10)), 1);
    ASSERT_EQ(quenlib_test_place(card, 20, 0), 1);
    // The cast is unchecked and holds only because "Tx Band" is declared as a BandSlot; it is
    // needed to reach radioSlot.
    pw::BandSlot* txBand = static_cast<pw::BandSlot*>(slotOf(dual, "Tx Band"));
    pw::Slot* txRadio = slotOf(dual, "Tx Radio");
    ASSERT_TRUE(txBand && txRadio);
    txBand->radioSlot = txRadio; // as the form's realisation resolves it

    pw::Views form;
    pw::ref<pw::IView> radio(txRadio->createView(static_cast<pw::IObject*>(dual), false, form));
    // The radio editor must be in the form before the band view is created, since that is where
    // the band slot looks for it.
    form.add(txRadio, radio.get());
    pw::ref<pw::IView> bands(txBand->createView(static_cast<pw::IObject*>(dual), false, form));
    // Set after the band view exists, so the view has to follow the radio editor and not keep the
    // bands of its creation. Id 44 belongs to no placed row and must empty the list again.
    ASSERT_EQ(quenlib_test_view_set(radio.get(), CARD_ID), 1);
    EXPECT_EQ(viewText(bands.get()), "enumView \"Tx Band\" fixed values [9,10] names [5GHz-a/n,2GHz-b/g/n]")
        << "the card's bands; the radio's band names have no only-N bands";
    ASSERT_EQ(quenlib_test_view_set(radio.get(), 44), 1);
    EXPECT_EQ(viewText(bands.get()), "enumView \"Tx Band\" fixed values [] names []") << "an interface the table lacks";
}

// What the last container the host made was told to hold: its clear, add
// and replace lines (rows as "slot=value;" of the values set, in the order
// the host bound the slots).
std::vector<std::string> lastContainerRows()
{
    std::string dump(quenlib_test_dump(nullptr, 0) + 1, '\0');
    quenlib_test_dump(&dump[0], static_cast<unsigned int>(dump.size()));
    dump.pop_back();
    // Searching from the end picks the newest container, so a test must read it before another
    // view makes one. If there is none, the result is an empty list, which differs from a
    // container that was merely told "clear".
    size_t at = dump.rfind("\ncontainer ");
    std::vector<std::string> rows;
    if (at == std::string::npos)
        return rows;
    size_t line = dump.find('\n', at + 1);
    // line is the position of the newline before the text being read. Lines indented by two spaces
    // belong to the container, and the first one without the indent ends it.
    while (line != std::string::npos && line + 1 < dump.size() && dump.compare(line + 1, 2, "  ") == 0) {
        size_t end = dump.find('\n', line + 1);
        // For "\n  clear\n" the text starts 3 past the first newline and is 8 - 0 - 3 = 5 long. On
        // a last line with no newline, end is npos: substr stops at the end of the dump and the
        // loop ends.
        std::string text = dump.substr(line + 3, end - line - 3);
        if (text.rfind("create", 0) != 0)
            rows.push_back(text);
        line = end;
    }
    return rows;
}

// The per-rate tables fill their row types' containers from the value:
// whole groups only, keyed by the index of each group's first number.
TEST_F(Wavor4CardEnums, PowerTablesShowWholeGroupsKeyedByTheirFirstIndex)
{
    void* station = quenlib_test_row("Registration", 5);
    ASSERT_TRUE(station);
    // Groups are three numbers wide: strength, rate and one that is not shown. In the second case
    // 40, 11, 0 gets key 0 and 35, 2, 9 gets key 3, shown in hex as 23 and 2, while the lone 7 is
    // left out.
    const struct {
        const char* what;
        std::vector<unsigned int> strengths;
        std::vector<std::string> rows;
    } strengthCases[] = {
        {"one group: rate 11 at strength 40", {40, 11, 0}, {"clear", "add under 0 Strength=00000028;Rate=0000000b;"}},
        {"a tail that fills no group",
         {40, 11, 0, 35, 2, 9, 7},
         {"clear", "add under 0 Strength=00000028;Rate=0000000b;", "add under 3 Strength=00000023;Rate=00000002;"}},
        {"no numbers", {}, {"clear"}},
    };
    for (const auto& c : strengthCases) {
        setNumbers(station, "Signal Strengths", c.strengths);
        pw::Views form;
        pw::ref<pw::IView> table(
            slotOf(station, "Signal Strengths")->createView(static_cast<pw::IObject*>(station), false, form));
        // The refresh is what sends the rows to the container, so it has to come before the dump
        // is read.
        table->refresh();
        EXPECT_EQ(lastContainerRows(), c.rows) << c.what;
    }

    // Here a group is four numbers: rate, power, real power and total power. The thirteen numbers
    // make three groups and one left over. These rows arrive in a single "replace" line, joined by
    // " | ", where the signal strengths use "clear" and "add".
    setNumbers(card, "Current Tx Powers", {0, 10, 9, 8, 8, 12, 11, 10, 11, 5, 5, 5, 3});
    pw::Views form;
    pw::ref<pw::IView> current(slotOf(card, "Current Tx Powers")->createView(object(), false, form));
    current->refresh();
    EXPECT_EQ(lastContainerRows(),
              std::vector<std::string>{"replace 0 Tx Power=0000000a;Real Tx Power=00000009;Total Tx Power=00000008; | "
                                       "4 Rate=00000008;Tx Power=0000000c;Real Tx Power=0000000b;Total Tx "
                                       "Power=0000000a; | 8 Rate=0000000b;Tx Power=00000005;Real Tx Power=00000005;"
                                       "Total Tx Power=00000005;"})
        << "keys 0, 4 and 8; rate 0 is a value not set; the lone 3 is no group";
}

// The user's powers are edited in a grid: one editor for each named rate
// (4 to 7 have no name), each taking -30 to 30 dBm.
TEST_F(Wavor4CardEnums, TxPowersAreEditedPerNamedRate)
{
    // Powers are indexed by rate. Sixteen of them lose indexes 4 to 7 and leave twelve rows; six
    // of them cover 0 to 5, of which only 0 to 3 have a name, so four rows remain.
    const struct {
        const char* what;
        unsigned int count;
        unsigned int rows;
    } cases[] = {
        {"sixteen powers: the twelve named rates", 16, 12},
        {"a value the device filled short", 6, 4},
        {"no powers yet", 0, 0},
    };
    for (const auto& c : cases) {
        setNumbers(card, "Tx Powers", std::vector<unsigned int>(c.count, 0));
        pw::Views form;
        pw::ref<pw::IView> grid(slotOf(card, "Tx Powers")->createView(object(), false, form));
        std::string text = viewText(grid.get());
        std::string expected = "grid \"Tx Powers\" columns 2 rows " + std::to_string(c.rows);
        // The list has no gap for the unnamed rates, so its fifth entry, 6Mbps, is the power at
        // index 8. Any row count in the table above is thus a prefix of this list.
        const char* const NAMED[] = {"1Mbps",  "2Mbps",  "5.5Mbps", "11Mbps", "6Mbps",  "9Mbps",
                                     "12Mbps", "18Mbps", "24Mbps",  "36Mbps", "48Mbps", "54Mbps"};
        for (unsigned int r = 0; r < c.rows; ++r)
            expected += "\n\"" + std::string(NAMED[r]) + "\" -30..30 dBm";
        EXPECT_EQ(text, expected) << c.what;
    }
    pw::Views form;
    pw::ref<pw::IView> shown(slotOf(card, "Tx Powers")->createView(object(), true, form));
    // The last case of the loop left "Tx Powers" empty, so the table gets a "replace" with no rows
    // behind it. Reordering the cases would change this result.
    shown->refresh();
    EXPECT_EQ(lastContainerRows(), std::vector<std::string>{"replace"}) << "read-only: the table of the value";
}

#if !defined(_WIN32)
// Removing a listener from an empty list is the enumeration's own fault.
TEST_F(Wavor4CardEnums, RemovingFromNoListenersStops)
{
    pw::ref<pw::IView> band(new FakeEditor(3));
    pw::ref<pw::IEnum> frequencies(new pw::BandFrequencyEnum(object(), band.get()));
    pw::ref<pw::IEnum> chains(new pw::ChainEnum(infoObject(), false));
    pw::ref<HeardEvents> listener(new HeardEvents);
    // EXPECT_DEATH runs the call in a child process, so the stop does not end the test program or
    // touch these objects. The pattern is matched against the error output, so the number in each
    // message is part of what is checked.
    EXPECT_DEATH(frequencies->removeListener(listener.get()), "ASSERT in wireless:751");
    EXPECT_DEATH(chains->removeListener(listener.get()), "ASSERT in wireless:826");
}
#endif

} // namespace
