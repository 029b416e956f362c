// The object form's rules without a window: which buttons an object gets,
// and what OK, Apply, Enable/Disable, Copy, Remove and the device's removal
// send, ask and do to the window, driven through a recording host.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/form/form_buttons.h"
#include "api/form/form_commands.h"
#include "api/form/paged_choice.h"
#include "foundation/message_fields.h"
#include "tests/objects/map_fixture.h"

namespace {

// Walks the ids upward from 1, so the string follows id order, not the order of adding. An id that
// was not added leaves no trace, while a hidden one keeps its place with a leading "-". One
// comparison thus covers presence, order and visibility together.
std::string shownButtons(const FormButtons& b)
{
    // Indexed by button id: a name's position must equal the id, as with "OK" at 1 and "(|)" at
    // 11. The empty name at 10 would show as a doubled space if that id were ever added, so a
    // comparison would fail. A new id needs its name here, since entries left out of the
    // initializer are null pointers.
    static const char* names[FORM_BUTTON_IDS] = {"",        "OK",      "Cancel", "Apply",  "|", "Enable",
                                                 "Disable", "Comment", "Copy",   "Remove", "",  "(|)"};
    std::string out;
    for (uint32_t id = 1; id < FORM_BUTTON_IDS; ++id) {
        if (!b.added[id])
            continue;
        if (!out.empty())
            out += " ";
        out += b.visible[id] ? names[id] : std::string("-") + names[id];
    }
    return out;
}

// An editable object of a map that allows everything, with enable and
// comment fields; each case changes what it names.
FormFacts fullFacts()
{
    // The flags not set here (enabled, readOnlyWindow, dynamic, mapReadOnly, ownerForbids) keep
    // their FormFacts defaults. The first case of the button table relies on these leaving the
    // form editable and the object disabled.
    FormFacts f;
    f.ownerIsMap = true;
    f.packsEnable = true;
    f.packsComment = true;
    f.canClone = true;
    f.canRemove = true;
    f.mapCanAdd = true;
    f.mapCanRemove = true;
    f.mapSupportsAdd = true;
    f.hasId = true;
    return f;
}

// Compares the whole string, so one button too many fails a case just as a missing one does.
// Read-only forms lose Cancel, Apply, Enable, Disable and Comment, but Copy and Remove hang on the
// map's and the object's rights and stay. In the expected strings "(|)" is added, hidden, only
// where something follows "|".
TEST(FormRules, ButtonsEachObjectGets)
{
    struct Case {
        const char* name;
        // A plain function pointer: a lambda without captures converts to it, so a change can work
        // on nothing but the facts it is handed.
        void (*change)(FormFacts&);
        const char* shown; // "-" marks a button added but hidden
    };
    const Case cases[] = {
        {"editable, disabled", [](FormFacts&) {}, "OK Cancel Apply | Enable -Disable Comment Copy Remove -(|)"},
        {"editable, enabled", [](FormFacts& f) { f.enabled = true; },
         "OK Cancel Apply | -Enable Disable Comment Copy Remove -(|)"},
        {"window read-only", [](FormFacts& f) { f.readOnlyWindow = true; }, "OK | Copy Remove -(|)"},
        {"dynamic object", [](FormFacts& f) { f.dynamic = true; }, "OK | Copy Remove -(|)"},
        {"read-only map", [](FormFacts& f) { f.mapReadOnly = true; }, "OK | Copy Remove -(|)"},
        {"owner forbids editing", [](FormFacts& f) { f.ownerForbids = true; }, "OK | Copy Remove -(|)"},
        {"holder forbids editing",
         [](FormFacts& f) {
             // With ownerIsMap off, Copy and Remove go as well. Together with the refused edit
             // nothing is left after "|", so "(|)" is not added either.
             f.ownerIsMap = false;
             f.ownerForbids = true;
         },
         "OK |"},
        {"holder's read-only flag means nothing",
         [](FormFacts& f) {
             // The same flag on a map's object takes the edit buttons away, as the "read-only map"
             // case shows. Here the string must equal that of the plain holder case below.
             f.ownerIsMap = false;
             f.mapReadOnly = true;
         },
         "OK Cancel Apply | Enable -Disable Comment -(|)"},
        {"holder: no copy, no remove", [](FormFacts& f) { f.ownerIsMap = false; },
         "OK Cancel Apply | Enable -Disable Comment -(|)"},
        {"no tag 1", [](FormFacts& f) { f.packsEnable = false; }, "OK Cancel Apply | Comment Copy Remove -(|)"},
        {"no tag 4", [](FormFacts& f) { f.packsComment = false; },
         "OK Cancel Apply | Enable -Disable Copy Remove -(|)"},
        {"map cannot add", [](FormFacts& f) { f.mapCanAdd = false; },
         "OK Cancel Apply | Enable -Disable Comment Remove -(|)"},
        {"map cannot remove", [](FormFacts& f) { f.mapCanRemove = false; },
         "OK Cancel Apply | Enable -Disable Comment Copy -(|)"},
        {"object cannot be cloned", [](FormFacts& f) { f.canClone = false; },
         "OK Cancel Apply | Enable -Disable Comment Remove -(|)"},
        {"object cannot be removed", [](FormFacts& f) { f.canRemove = false; },
         "OK Cancel Apply | Enable -Disable Comment Copy -(|)"},
        {"nothing after the separator",
         [](FormFacts& f) {
             // Back to the defaults, which drops the enable and comment fields and every right at
             // once. Only ownerIsMap is set again, so the form stays editable but has nothing to
             // put after the separator.
             f = FormFacts();
             f.ownerIsMap = true;
         },
         "OK Cancel Apply |"},
        {"read-only holder without rights",
         [](FormFacts& f) {
             // Starts from the defaults like the case above, then makes the object dynamic: Cancel
             // and Apply go too, which leaves OK and the separator.
             f = FormFacts();
             f.dynamic = true;
         },
         "OK |"},
    };
    for (const Case& c : cases) {
        // Fresh facts for each case, so one case's change cannot leak into the next.
        FormFacts f = fullFacts();
        c.change(f);
        EXPECT_EQ(shownButtons(formButtons(f)), c.shown) << c.name;
    }
}

// Records every call; commit answers `valid`, checksRunning `checks`.
class RecordingHost : public IFormHost {
public:
    // Returns a copy of current as it is at the time of the call, so a change such as makeNew's
    // shows in later calls and not in facts already taken.
    FormFacts facts() override { return current; }
    string objectName() override { return string("ether1"); }
    bool paneModified() override { return modified; }
    bool alwaysSend() override { return always; }
    bool commit(bool showErrors) override
    {
        // The "!" marks a commit that shows its errors. "commit; commit!" in an expected string is
        // therefore a silent try followed by one that tells the user what is wrong.
        log(showErrors ? "commit!" : "commit");
        return valid;
    }
    // Like facts, objectName, paneModified and alwaysSend, this leaves nothing in the log. The
    // core may ask these as often as it needs without changing an expected string.
    bool checksRunning() override { return checks; }
    // The log names what is to follow the send, so a case can tell OK's send from Apply's without
    // looking into the core.
    void sendChanges(FormFollowUp followUp) override { log(followUp == FOLLOW_CLOSE ? "send>close" : "send>reload"); }
    void sendRemove() override { log("remove"); }
    void setEnabledFlag(bool enabled) override { log(enabled ? "flag on" : "flag off"); }
    void openCopy() override { log("copy"); }
    void makeNew() override
    {
        // Without an id the object counts as new, which is what turns a later OK into an add:
        // "new; commit; send>close; close".
        current.hasId = false;
        log("new");
    }
    void ask(const string& title, const string& text) override
    {
        // Title and text are joined as "ask title: text", the form the question constants below
        // are written in. Changing this layout means changing them too.
        log("ask " + std::string(title.c_str()) + ": " + text.c_str());
    }
    void tell(const string& title, const string& text) override
    {
        log("tell " + std::string(title.c_str()) + ": " + text.c_str());
    }
    void reload() override { log("reload"); }
    void close() override { log("close"); }

    // Puts "; " between entries only, so a script that causes no call leaves an empty string,
    // which the "does nothing" cases compare against.
    void log(const std::string& s) { calls += (calls.empty() ? "" : "; ") + s; }

    FormFacts current = fullFacts();
    bool modified = false;
    bool always = false;
    bool valid = true;
    bool checks = false;
    std::string calls;
};

// A script is a list of steps: a command, an answer, checks that end
// (valid or not), a device result, the device's removal, the window's end.
void run(FormCommands& core, RecordingHost& host, const std::vector<std::string>& steps)
{
    // Steps run in order against one core, so waiting checks, open questions and sent requests
    // carry over from step to step. An unknown step fails the test but returns only from this
    // function; the caller still compares what was logged up to then.
    for (const std::string& s : steps) {
        if (s == "ok")
            core.ok();
        else if (s == "apply")
            core.apply();
        else if (s == "toggle")
            core.toggleEnable();
        else if (s == "copy")
            core.copy();
        else if (s == "remove")
            core.remove();
        else if (s == "removed")
            core.objectRemoved();
        else if (s == "yes" || s == "no")
            core.answered(s == "yes");
        else if (s == "checks valid" || s == "checks invalid") {
            // Has to be set before checksEnded, which commits again. With "ok", "checks valid" on
            // an invalid form, the first commit fails silently and the core waits. The end of the
            // checks then logs "commit!", which now passes, and "send>close" follows.
            host.valid = s == "checks valid";
            core.checksEnded();
        } else if (s == "result close" || s == "result reload" || s == "failed close")
            core.resultArrived(s == "result reload" ? FOLLOW_RELOAD : FOLLOW_CLOSE, s == "failed close");
        else if (s == "closed")
            core.closed();
        else
            FAIL() << "unknown step " << s;
    }
}

const char ENABLE_Q[] = "ask Request for commit: Do you want commit all the changes before enabling?";
const char DISABLE_Q[] = "ask Request for commit: Do you want commit all the changes before disabling?";
const char COPY_Q[] = "ask Request for commit: Do you want commit all the changes before copying?";
// Unlike the three questions above, the title carries the object's name, so this text depends on
// objectName answering "ether1".
const char REMOVED_Q[] = "ask ether1 was removed: Object was removed. Do you want to make a copy of it?";

// Runs each script against a fresh host and core and compares the complete log, so an unexpected
// extra call fails as well. The closed state is compared separately.
TEST(FormRules, OutcomesOfTheCommands)
{
    // Each value is a bit of its own, so a case can join several with "|". Zero means an
    // unmodified, valid, disabled object with an id, in a map that allows everything, with no
    // checks running.
    enum Setup : unsigned {
        MODIFIED = 1,
        INVALID = 2,
        CHECKS = 4,
        NEW = 8,
        HOLDER = 16,
        ALWAYS_SEND = 32,
        READ_ONLY = 64,
        ENABLED = 128,
        NO_SUPPORTS_ADD = 256,
        FORBIDDEN = 512, // the owner's policies, arrived after the form opened, refuse the edit
    };
    struct Case {
        const char* name;
        unsigned setup;
        std::vector<std::string> steps;
        // The entire log expected after the last step, not just its end; an empty string asserts
        // that the core called none of the logged methods.
        std::string calls;
        bool closed;
    };
    // A std::string copy, because the table joins text to it with "+", which does not work between
    // two character arrays.
    const std::string dis = DISABLE_Q;
    // The position of "commit!" tells when errors are shown. Without running checks it follows the
    // failed silent commit at once. With checks running it comes only when they end, which is why
    // a window closed in between logs a lone "commit". A second OK while waiting adds nothing to
    // the log. For Copy with Yes, "copy" follows the send directly, before the result that brings
    // "reload".
    const Case cases[] = {
        // OK
        {"OK untouched closes, sends nothing", 0, {"ok"}, "close", true},
        {"OK read-only closes even when modified", READ_ONLY | MODIFIED, {"ok"}, "close", true},
        {"OK untouched, owner forbids: closes", FORBIDDEN, {"ok"}, "close", true},
        {"OK edited, owner forbids: nothing sent, the user is told",
         FORBIDDEN | MODIFIED,
         {"ok"},
         "tell ether1 Error: not permitted; close",
         true},
        {"OK new object, owner forbids adding: nothing added", FORBIDDEN | NEW, {"ok"}, "close", true},
        {"OK new object of a map adds even untouched", NEW, {"ok", "result close"}, "commit; send>close; close", true},
        {"OK new object of a holder is not an add", NEW | HOLDER, {"ok"}, "close", true},
        {"OK holder that cannot read back always sends", HOLDER | ALWAYS_SEND, {"ok"}, "commit; send>close", false},
        {"OK modified sends; the result closes", MODIFIED, {"ok", "result close"}, "commit; send>close; close", true},
        {"OK failed result keeps the window", MODIFIED, {"ok", "failed close"}, "commit; send>close", false},
        {"OK invalid shows the error", MODIFIED | INVALID, {"ok"}, "commit; commit!", false},
        {"OK waits for checks, then sends",
         MODIFIED | INVALID | CHECKS,
         {"ok", "checks valid", "result close"},
         "commit; commit!; send>close; close",
         true},
        {"OK checks end invalid: error shown, nothing sent",
         MODIFIED | INVALID | CHECKS,
         {"ok", "checks invalid"},
         "commit; commit!",
         false},
        {"OK twice while checks run waits once",
         MODIFIED | INVALID | CHECKS,
         {"ok", "ok", "checks valid"},
         "commit; commit!; send>close",
         false},
        // Apply
        {"Apply untouched does nothing", 0, {"apply"}, "", false},
        {"Apply on a read-only form does nothing", READ_ONLY | MODIFIED, {"apply"}, "", false},
        {"Apply edited, owner forbids: nothing sent, the user is told",
         FORBIDDEN | MODIFIED,
         {"apply"},
         "tell ether1 Error: not permitted",
         false},
        {"Enable, owner forbids: nothing sent", FORBIDDEN, {"toggle"}, "", false},
        {"Apply modified reloads on success",
         MODIFIED,
         {"apply", "result reload"},
         "commit; send>reload; reload",
         false},
        {"Apply new object invalid shows the error", NEW | INVALID, {"apply"}, "commit; commit!", false},
        // Enable and Disable
        {"Enable untouched sends the flag", 0, {"toggle", "result reload"}, "flag on; send>reload; reload", false},
        {"Disable untouched sends the flag", ENABLED, {"toggle"}, "flag off; send>reload", false},
        {"Enable on a new object is refused",
         NEW,
         {"toggle"},
         "tell ether1 Error: Can not enable/disable not added object",
         false},
        {"Enable on a new, edited object is refused without a question",
         NEW | MODIFIED,
         {"toggle", "yes"},
         "tell ether1 Error: Can not enable/disable not added object",
         false},
        {"Enable edited, Yes: stores, then sends once",
         MODIFIED,
         {"toggle", "yes"},
         std::string(ENABLE_Q) + "; commit; flag on; send>reload",
         false},
        {"Disable edited, No: flag only", MODIFIED | ENABLED, {"toggle", "no"}, dis + "; flag off; send>reload", false},
        {"Enable edited, Yes, invalid: error, no flag",
         MODIFIED | INVALID,
         {"toggle", "yes"},
         std::string(ENABLE_Q) + "; commit; commit!",
         false},
        {"Enable edited, Yes, checks end valid",
         MODIFIED | INVALID | CHECKS,
         {"toggle", "yes", "checks valid"},
         std::string(ENABLE_Q) + "; commit; commit!; flag on; send>reload",
         false},
        // Copy
        {"Copy untouched opens the copy", 0, {"copy"}, "copy", false},
        {"Copy edited, No: copy without sending", MODIFIED, {"copy", "no"}, std::string(COPY_Q) + "; copy", false},
        {"Copy edited, Yes: sends, then copies",
         MODIFIED,
         {"copy", "yes", "result reload"},
         std::string(COPY_Q) + "; commit; send>reload; copy; reload",
         false},
        {"Copy edited, Yes, invalid: no copy",
         MODIFIED | INVALID,
         {"copy", "yes"},
         std::string(COPY_Q) + "; commit; commit!",
         false},
        {"Copy edited, Yes, checks end valid",
         MODIFIED | INVALID | CHECKS,
         {"copy", "yes", "checks valid"},
         std::string(COPY_Q) + "; commit; commit!; send>reload; copy",
         false},
        {"Copy of a holder's object is not offered", HOLDER, {"copy"}, "", false},
        // Remove
        {"Remove sends and closes at once", MODIFIED, {"remove"}, "remove; close", true},
        {"Remove is not offered to a holder", HOLDER, {"remove"}, "", false},
        // The device removes the object
        {"Removed untouched closes", 0, {"removed"}, "close", true},
        {"Removed while edited: Yes makes it new, OK adds it",
         MODIFIED,
         {"removed", "yes", "ok", "result close"},
         std::string(REMOVED_Q) + "; new; commit; send>close; close",
         true},
        {"Removed while edited: No closes", MODIFIED, {"removed", "no"}, std::string(REMOVED_Q) + "; close", true},
        {"Removed from a map that cannot add closes", MODIFIED | NO_SUPPORTS_ADD, {"removed"}, "close", true},
        {"Removed while a dynamic object is edited closes", MODIFIED | READ_ONLY, {"removed"}, "close", true},
        // A closed window hears nothing more
        {"closed while checks run: their end is ignored",
         MODIFIED | INVALID | CHECKS,
         {"ok", "closed", "checks valid"},
         "commit",
         true},
        {"closed with a question open: the answer is ignored", MODIFIED, {"copy", "closed", "yes"}, COPY_Q, true},
        {"closed before the result: nothing reloads",
         MODIFIED,
         {"apply", "closed", "result reload"},
         "commit; send>reload",
         true},
        {"closed: removal and commands are ignored", MODIFIED, {"closed", "removed", "ok", "remove"}, "", true},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        // Converting to bool turns a bit of any value into true, so the larger flags such as 512
        // need no comparison with zero.
        host.modified = c.setup & MODIFIED;
        host.valid = !(c.setup & INVALID);
        host.checks = c.setup & CHECKS;
        // Inverted, like ownerIsMap and mapSupportsAdd below: fullFacts has these on, and the
        // setup bit takes them away.
        host.current.hasId = !(c.setup & NEW);
        host.current.ownerIsMap = !(c.setup & HOLDER);
        host.always = c.setup & ALWAYS_SEND;
        // READ_ONLY is played by a dynamic object, one of several facts that make a form
        // read-only; the button table above covers the others.
        host.current.dynamic = c.setup & READ_ONLY;
        host.current.enabled = c.setup & ENABLED;
        host.current.mapSupportsAdd = !(c.setup & NO_SUPPORTS_ADD);
        host.current.ownerForbids = c.setup & FORBIDDEN;
        // Built after the host has its final settings. The core is given a pointer to the host,
        // which is declared first and so outlives it.
        FormCommands core(&host);
        run(core, host, c.steps);
        EXPECT_EQ(host.calls, c.calls) << c.name;
        // Checked besides the log because a "closed" step ends the window from outside: the core
        // then counts as closed although no "close" was ever logged.
        EXPECT_EQ(core.hasClosed(), c.closed) << c.name;
    }
}

// A map forbids editing only once its device's policies have arrived, so a
// form opened before then is editable; then a held object follows the
// change right and a new object the add right.
TEST_F(MapTest, AnOwnerForbidsEditingOnlyOnceItsPoliciesAreKnown)
{
    struct Case {
        const char* what;
        // In the cases that refuse something, the two rights differ, so an implementation that
        // looked at the wrong right for a new or a held object would fail.
        bool changeAllowed, addAllowed, isNew;
        bool forbids;
    };
    const Case cases[] = {
        {"change allowed", true, true, false, false},
        {"change refused", false, true, false, true},
        {"change refused, a new object is added", false, true, true, false},
        {"adding refused, a new object", true, false, true, true},
        {"adding refused, a held object", true, false, false, false},
    };
    for (const Case& c : cases) {
        // Exactly one id is expected further down, so each round needs a table that starts over
        // and is then filled with one row.
        device->tables.make(devicePath(), false);
        fill(1);
        // Allowed in every case, since the held row has to arrive; only the change and add rights
        // vary.
        table().policies[CMD_GETALL] = true;
        table().policies[CMD_SETOBJ] = c.changeAllowed;
        table().policies[CMD_ADDOBJ] = c.addAllowed;
        makeMap();
        // Created before the subscription, so the first check meets an owner that does not know
        // its policies yet. The same object is asked again afterwards when isNew is set.
        Reference<IObject> fresh(map->createObject(nv::message(), NO_OBJECT_ID));
        EXPECT_FALSE(ownerForbidsEditing(fresh.get())) << c.what << ": before the policies";
        map->subscribe(true);
        // Runs the device until it has nothing left to do, by which time the policies and the row
        // must have arrived.
        while (device->pump() > 0) {
        }
        ASSERT_TRUE(map->isReady()) << c.what;
        vector<uint32_t> ids;
        map->collectDisplayIds(ids);
        ASSERT_EQ(1u, ids.size()) << c.what;
        IObject* object = c.isNew ? fresh.get() : map->findObject(ids[0]);
        ASSERT_NE(nullptr, object) << c.what;
        EXPECT_EQ(c.forbids, ownerForbidsEditing(object)) << c.what;
        // Follows the same answer through the facts into formEditable. The two stay exact
        // opposites because nothing else here makes the form read-only.
        const FormFacts facts = readFormFacts(object, false);
        EXPECT_EQ(c.forbids, facts.ownerForbids) << c.what;
        EXPECT_EQ(!c.forbids, formEditable(facts)) << c.what;
        // Ends this round's map before the reference is dropped; the next round's makeMap sets up
        // another one.
        map->shutdown();
        map = nullptr;
    }
}

// The page a paged window turns to when its pages' objects change: the
// first active page, unless the user chose a page while it was not active,
// or the chosen page is still active.
TEST(FormRules, PagedWindowsTurnToTheActivePageUnlessChosenFreely)
{
    struct Case {
        const char* name;
        int chosen;       // -1: nothing chosen yet
        bool choseActive; // the chosen page's flag when it was chosen
        std::vector<bool> active;
        int select; // -1: the choice stays
    };
    const Case cases[] = {
        {"nothing chosen: the first active page", -1, false, {false, true, true}, 1},
        {"nothing chosen, nothing active", -1, false, {false, false}, -1},
        {"chosen freely stays though another is active", 0, false, {false, true}, -1},
        {"chosen freely stays when it turns active too", 2, false, {true, false, true}, -1},
        {"an active choice stays while active", 1, true, {true, true}, -1},
        {"an active choice that lapses gives way", 1, true, {false, false, true}, 2},
        {"a lapsed choice with nothing active stays", 1, true, {false, false}, -1},
        {"a choice past the pages gives way", 5, true, {false, true}, 1},
    };
    for (const Case& c : cases) {
        PagedChoice choice;
        // A case with -1 leaves the choice as constructed, which is how "nothing chosen yet" is
        // tested.
        if (c.chosen >= 0)
            choice.choose(c.chosen, c.choseActive);
        // The unqualified vector is the code base's own type, with add instead of push_back, so
        // the flags are copied over one by one.
        vector<bool> flags;
        for (bool a : c.active)
            flags.add(a);
        // For the lapsing case, page 1 was chosen while active and the flags are now false, false,
        // true: the answer is 2. Had it been chosen with false, the answer would be -1 and the
        // page would stay.
        EXPECT_EQ(c.select, choice.pageToSelect(flags)) << c.name;
    }
    // The selection the core asks for is a choice of an active page: it
    // then stays while that page is active.
    PagedChoice choice;
    vector<bool> flags;
    flags.add(false);
    flags.add(true);
    ASSERT_EQ(1, choice.pageToSelect(flags));
    // The page answered above is handed back through choose, with true because its flag is set.
    // After that the same flags must ask for no further turn.
    choice.choose(1, true);
    EXPECT_EQ(1, choice.chosen());
    EXPECT_EQ(-1, choice.pageToSelect(flags));
}

} // namespace
