// What the status slots show beside an object: the status-bar fields' texts
// and weights in forms and in table windows, and the red notice lines that
// follow the device's list of notices.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gen/slots/notice_lines.h"
#include "gen/slots/status_field_shape.h"

namespace {

std::string text(const string& s) { return std::string(s.data(), s.length()); }

TEST(StatusFieldShape, NameAndUnitAroundTheValueAndTheirWeight)
{
    struct Case {
        StatusFieldPlace place;
        const char* name;
        const char* postfix;
        uint32_t fieldWidth;
        bool withoutTitle;
        const char* prefix;
        const char* shownPostfix;
        uint32_t width;
    } cases[] = {
        // A word unit stands apart in forms; a table's bar writes it close
        // and gives the name more room.
        {STATUS_FIELD_IN_FORM, "Rx", "bps", 10, false, "Rx: ", " bps", 17},
        {STATUS_FIELD_IN_TABLE, "Rx", "bps", 10, false, "Rx: ", "bps", 19},
        // A sign stays close everywhere.
        {STATUS_FIELD_IN_FORM, "CPU", "%", 5, false, "CPU: ", "%", 10},
        {STATUS_FIELD_IN_TABLE, "CPU", "%", 5, false, "CPU: ", "%", 13},
        {STATUS_FIELD_IN_FORM, "Temp", "-C", 5, false, "Temp: ", "-C", 12},
        // Without a title, or without a name, only the unit adds.
        {STATUS_FIELD_IN_FORM, "Rx", "bps", 10, true, "", " bps", 14},
        {STATUS_FIELD_IN_TABLE, "Rx", "bps", 10, true, "", "bps", 13},
        {STATUS_FIELD_IN_FORM, nullptr, "kB", 5, false, "", " kB", 8},
        {STATUS_FIELD_IN_TABLE, "", "kB", 5, false, "", "kB", 7},
        // Without a unit, only the name adds.
        {STATUS_FIELD_IN_FORM, "Uptime", nullptr, 8, false, "Uptime: ", "", 15},
        {STATUS_FIELD_IN_TABLE, "Uptime", "", 8, false, "Uptime: ", "", 18},
        {STATUS_FIELD_IN_FORM, nullptr, nullptr, 5, false, "", "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place == STATUS_FIELD_IN_FORM ? "form " : "table ") + (c.name ? c.name : "(none)") +
                     (c.withoutTitle ? " without title" : ""));
        StatusFieldShape shape = statusFieldShape(c.place, c.name, c.postfix, c.fieldWidth, c.withoutTitle);
        EXPECT_EQ(c.prefix, text(shape.prefix));
        EXPECT_EQ(c.shownPostfix, text(shape.postfix));
        EXPECT_EQ(c.width, shape.width);
    }
}

// ---- notice lines -------------------------------------------------------------

struct Window;

struct Line : INoticeLine {
    Line(Window* window, int id) : window(window), id(id) {}
    ~Line() override;
    void setText(const string& t) override { shown = text(t); }
    void destroy() override;
    Window* window;
    int id;
    std::string shown;
    bool destroyed = false;
};

// The object window's bottom area: the lines in order, what was made and
// destroyed, and how often it was laid out.
struct Window : INoticeLineHost {
    INoticeLine* makeLine() override
    {
        if (refuseLines)
            return nullptr;
        Line* line = new Line(this, ++made);
        live.push_back(line);
        return line;
    }
    void relayout() override { ++relayouts; }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (Line* l : live)
            t.push_back(l->shown);
        return t;
    }
    std::vector<Line*> live;
    int made = 0;
    int destroyed = 0;
    int freed = 0;
    int relayouts = 0;
    bool refuseLines = false;
};

Line::~Line() { ++window->freed; }

void Line::destroy()
{
    EXPECT_FALSE(destroyed);
    destroyed = true;
    ++window->destroyed;
    for (size_t i = 0; i < window->live.size(); ++i)
        if (window->live[i] == this)
            window->live.erase(window->live.begin() + static_cast<long>(i));
}

vector<string> notices(const std::vector<const char*>& list)
{
    vector<string> v;
    for (const char* s : list)
        v.push_back(string(s));
    return v;
}

std::vector<std::string> texts(const vector<string>& v)
{
    std::vector<std::string> t;
    for (const string& s : v)
        t.push_back(text(s));
    return t;
}

// Each load gives the device's list; the list as cleaned, the lines shown
// and the counts of lines made, destroyed and layouts follow.
TEST(NoticeLines, LinesFollowTheNoticesAndLayoutOnlyWhenTheirNumberChanges)
{
    struct Step {
        std::vector<const char*> sent;
        std::vector<std::string> shown;
        int made, destroyed, relayouts;
    } steps[] = {
        {{}, {}, 0, 0, 0},
        {{"", "disk almost full", "", "fan stopped"}, {"disk almost full", "fan stopped"}, 2, 0, 1},
        // The same number of notices with other texts reuses the lines.
        {{"fan stopped", "", "power supply 2 failed"}, {"fan stopped", "power supply 2 failed"}, 2, 0, 1},
        {{"fan stopped"}, {"fan stopped"}, 2, 1, 2},
        {{"a", "b", "c"}, {"a", "b", "c"}, 4, 1, 3},
        {{"", ""}, {}, 4, 4, 4},
        {{""}, {}, 4, 4, 4},
    };
    Window window;
    {
        NoticeLines lines(&window);
        for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
            const Step& s = steps[i];
            SCOPED_TRACE(i);
            vector<string> list = notices(s.sent);
            lines.load(list);
            EXPECT_EQ(s.shown, texts(list)) << "the list loses its empty texts";
            EXPECT_EQ(s.shown, window.texts());
            EXPECT_EQ(s.shown.size(), lines.count());
            EXPECT_EQ(s.made, window.made);
            EXPECT_EQ(s.destroyed, window.destroyed);
            EXPECT_EQ(s.relayouts, window.relayouts);
        }
        vector<string> last = notices({"x", "y"});
        lines.load(last);
    }
    // The view's end releases the lines it still holds (the window destroys
    // them with itself).
    EXPECT_EQ(window.made, window.freed);
    EXPECT_EQ(4, window.destroyed);
}

// A window that cannot make a line shows the notices it has lines for and
// makes the rest at a later load.
TEST(NoticeLines, ALineNotMadeIsMadeAtTheNextLoad)
{
    Window window;
    NoticeLines lines(&window);
    vector<string> list = notices({"one"});
    lines.load(list);
    window.refuseLines = true;
    list = notices({"one", "two", "three"});
    lines.load(list);
    EXPECT_EQ(1u, lines.count());
    EXPECT_EQ(std::vector<std::string>{"one"}, window.texts());
    EXPECT_EQ(1, window.relayouts);
    window.refuseLines = false;
    lines.load(list);
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), window.texts());
    EXPECT_EQ(2, window.relayouts);
}

} // namespace
