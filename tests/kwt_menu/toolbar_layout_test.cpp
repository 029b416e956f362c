// The toolbar's sizes and button layout, checked as tables of rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "kwt/menu/toolbar_layout.h"

namespace {

const int GAP = 2;

struct Button {
    int width;
    int height;
    bool visible;
    bool more;
};

vector<ToolbarSlot> slotsOf(const std::vector<Button>& buttons)
{
    vector<ToolbarSlot> slots;
    for (const Button& b : buttons)
        slots.add(ToolbarSlot{Point(b.width, b.height), b.visible, b.more});
    return slots;
}

ToolbarParams params(bool vertical, uint32_t leading)
{
    return ToolbarParams{vertical, Insets(2, 2, 2, 2), GAP, leading};
}

// Placed rectangles in order; a button the layout keeps as it was shows as
// the rectangle (-1, -1, -1, -1), one it hides as an empty rectangle.
std::vector<Rect> layout(const std::vector<Button>& buttons, bool vertical, uint32_t leading, const Rect& client,
                         bool showMore, bool* overflow = nullptr)
{
    vector<ToolbarPlacement> out;
    bool over = toolbarLayout(slotsOf(buttons), params(vertical, leading), client, showMore, out);
    if (overflow)
        *overflow = over;
    std::vector<Rect> rects;
    for (uint32_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].shown, out[i].placed && !out[i].bounds.isEmpty()) << i;
        rects.push_back(out[i].placed ? out[i].bounds : Rect(-1, -1, -1, -1));
    }
    return rects;
}

} // namespace

TEST(ToolbarLayout, SizesFollowTheButtonsInsetsAndGaps)
{
    struct Case {
        const char* what;
        bool vertical;
        std::vector<Button> buttons;
        int width, height;
        Point expected;
    } cases[] = {
        // clang-format off
        // 2 + 30 + 2 + 40 + 2 wide, the tallest button plus the insets high.
        {"row", false, {{30, 20, true, false}, {40, 24, true, false}}, 0, 0, Point(76, 28)},
        {"row, invisible button takes no room", false, {{30, 20, true, false}, {40, 24, false, false}}, 0, 0,
         Point(34, 28)},
        {"row, wider offer wins", false, {{30, 20, true, false}}, 100, 0, Point(100, 24)},
        {"row, at least 8 high", false, {{30, 4, true, false}}, 0, 0, Point(34, 12)},
        {"empty row", false, {}, 0, 0, Point(4, 12)},
        // A column without limits: every button but "More..." with its gaps.
        {"column, no limit", true, {{50, 20, true, false}, {60, 20, true, false}, {40, 18, true, true}}, -1, -1,
         Point(16384, 2 + 20 + 2 + 20 + 2)},
        {"column, widest button", true, {{50, 20, true, false}, {60, 20, true, false}, {40, 18, true, true}}, 10,
         -1, Point(64, 46)},
        // A limited column of more than four buttons counts three and "More...".
        {"column, limited", true,
         {{50, 20, true, false}, {50, 20, true, false}, {50, 20, true, false}, {50, 20, true, false},
          {50, 20, true, false}, {50, 18, true, true}},
         10, 0, Point(54, 2 + 3 * 22 + 18 + 2)},
        {"column, limited but short", true,
         {{50, 20, true, false}, {50, 20, true, false}, {50, 18, true, true}}, 10, 0, Point(54, 2 + 2 * 22 - 2 + 2)},
        {"column, no buttons but more", true, {{50, 18, false, true}}, -1, -1, Point(16384, 2)},
        // clang-format on
    };
    for (const Case& c : cases) {
        uint32_t leading = 0;
        for (const Button& b : c.buttons)
            leading += b.more ? 0 : 1;
        EXPECT_EQ(toolbarComputeSize(slotsOf(c.buttons), params(c.vertical, leading), c.width, c.height), c.expected)
            << c.what;
    }
}

TEST(ToolbarLayout, RowPlacesLeadingButtonsFromTheLeftAndTrailingOnesFromTheRight)
{
    std::vector<Button> buttons = {
        {30, 20, true, false}, {20, 20, false, false}, {40, 20, true, false}, // leading
        {25, 20, true, false}, {15, 20, true, false},                         // trailing
    };
    EXPECT_EQ(layout(buttons, false, 3, Rect(0, 0, 200, 24), false),
              (std::vector<Rect>{Rect(2, 2, 32, 22), Rect(-1, -1, -1, -1), Rect(34, 2, 74, 22), Rect(156, 2, 181, 22),
                                 Rect(183, 2, 198, 22)}));
}

TEST(ToolbarLayout, ColumnHidesWhatDoesNotFitAboveTheTrailingButtons)
{
    std::vector<Button> buttons = {
        {50, 20, true, false}, {50, 20, true, false}, {50, 20, true, false}, {50, 20, true, false}, // leading
        {50, 18, true, true},                                                                       // More...
    };
    bool overflow = false;
    // Without "More..." the 100 pixels of the column hold four rows of 22.
    EXPECT_EQ(layout(buttons, true, 4, Rect(0, 0, 60, 100), false, &overflow),
              (std::vector<Rect>{Rect(2, 2, 58, 22), Rect(2, 24, 58, 44), Rect(2, 46, 58, 66), Rect(2, 68, 58, 88),
                                 Rect(0, 0, 0, 0)}));
    EXPECT_FALSE(overflow);
    // With it, the last row goes and "More..." takes the bottom.
    EXPECT_EQ(layout(buttons, true, 4, Rect(0, 0, 60, 100), true, &overflow),
              (std::vector<Rect>{Rect(2, 2, 58, 22), Rect(2, 24, 58, 44), Rect(2, 46, 58, 66), Rect(0, 0, 0, 0),
                                 Rect(2, 80, 58, 98)}));
    EXPECT_TRUE(overflow);
    // Once one button is left out, every later one is too.
    buttons[1].height = 70;
    EXPECT_EQ(layout(buttons, true, 4, Rect(0, 0, 60, 100), true, &overflow),
              (std::vector<Rect>{Rect(2, 2, 58, 22), Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), Rect(0, 0, 0, 0),
                                 Rect(2, 80, 58, 98)}));
    EXPECT_TRUE(overflow);
}
