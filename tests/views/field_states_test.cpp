// The bookkeeping of a field title: row states, the enable counter shared by
// the views of one title, and the colour they give.
#include "kwt/view/field_states.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FieldStatesTest, ColourOfRowStates)
{
    struct Case {
        std::vector<unsigned int> states;
        TitleColour colour;
    };
    const Case cases[] = {
        {{FIELD_UNCHANGED}, TITLE_PLAIN},
        {{FIELD_UNCHANGED, FIELD_UNCHANGED}, TITLE_PLAIN},
        {{FIELD_CHANGED}, TITLE_MODIFIED},
        {{FIELD_UNLISTED}, TITLE_MODIFIED},
        {{FIELD_CHANGED, FIELD_UNCHANGED}, TITLE_MODIFIED},
        {{FIELD_CHANGED_INVALID}, TITLE_INVALID},
        {{FIELD_INVALID}, TITLE_INVALID},
        // An invalid row wins over a modified one, in either order.
        {{FIELD_CHANGED, FIELD_INVALID}, TITLE_INVALID},
        {{FIELD_INVALID, FIELD_CHANGED}, TITLE_INVALID},
        {{FIELD_UNLISTED, FIELD_CHANGED_INVALID, FIELD_UNCHANGED}, TITLE_INVALID},
    };
    for (const Case& c : cases) {
        FieldStates states;
        for (unsigned int s : c.states) {
            unsigned int row = states.addRow();
            states.setState(row, s);
        }
        EXPECT_EQ(c.colour, states.colour()) << c.states.size() << " rows, first " << c.states[0];
    }
}

TEST(FieldStatesTest, DerivedTestsOfARow)
{
    struct Case {
        unsigned int state;
        bool modified, invalid, loaded;
    };
    const Case cases[] = {
        {FIELD_UNCHANGED, false, false, true},      {FIELD_CHANGED, true, false, false},
        {FIELD_CHANGED_INVALID, true, true, false}, {FIELD_INVALID, false, true, true},
        {FIELD_UNLISTED, true, false, true},
    };
    for (const Case& c : cases) {
        FieldStates states;
        unsigned int row = states.addRow();
        states.setState(row, c.state);
        EXPECT_EQ(c.modified, states.isModified(row)) << c.state;
        EXPECT_EQ(c.invalid, states.isInvalid(row)) << c.state;
        EXPECT_EQ(c.loaded, states.isLoadedState(row)) << c.state;
    }
}

TEST(FieldStatesTest, SharedTitleTurnsGreyOnlyWhenEveryViewIsDisabled)
{
    FieldStates states;
    EXPECT_EQ(TITLE_DISABLED, states.colour()); // no row yet
    unsigned int a = states.addRow();
    unsigned int b = states.addRow();
    EXPECT_EQ(0u, a);
    EXPECT_EQ(1u, b);
    EXPECT_TRUE(states.isEnabled());

    EXPECT_FALSE(states.disable()); // one of two views disabled: colour stays
    EXPECT_TRUE(states.isEnabled());
    EXPECT_EQ(TITLE_PLAIN, states.colour());
    EXPECT_TRUE(states.disable()); // both: grey, computed again
    EXPECT_EQ(TITLE_DISABLED, states.colour());

    // A state change while grey keeps the grey and asks for no new colour.
    EXPECT_FALSE(states.setState(a, FIELD_INVALID));
    EXPECT_EQ(TITLE_DISABLED, states.colour());
    EXPECT_TRUE(states.enable());
    EXPECT_EQ(TITLE_INVALID, states.colour());
    EXPECT_FALSE(states.enable());

    // Setting the state a row already has asks for no new colour.
    EXPECT_FALSE(states.setState(a, FIELD_INVALID));
    EXPECT_TRUE(states.setState(a, FIELD_UNCHANGED));
}

TEST(FieldStatesDeathTest, ARowNeverHandedOutStops)
{
    EXPECT_DEATH(
        {
            FieldStates states;
            states.addRow();
            states.isModified(1);
        },
        "ASSERT in kwt/view");
}

} // namespace
