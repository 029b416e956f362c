/*
 * Keeps one shared flag object per row state, created together and then looked up by number.
 */
#include "plugins/wavor2/row_flags.h"

#include "plugins/wavor2/module.h"

WAVOR2_BEGIN

namespace {

struct FlagText {
    char letter;
    const char* text;
};

// Indexed by RowFlag, so a new entry must take the same position in both lists.
const FlagText FLAGS[ROW_FLAG_COUNT] = {
    {0, ""},          {'A', "active"},       {'B', "bss"},          {'P', "privacy"},   {'Q', "quendrix network"},
    {'T', "tandrel"}, {'A', "access point"}, {'N', "access point"}, {'E', "crc error"},
};

ModuleRef<IFlag> flags[ROW_FLAG_COUNT];

} // namespace

void createRowFlags()
{
    for (int i = 0; i < ROW_FLAG_COUNT; ++i)
        flags[i].set(createFlag(FLAGS[i].letter, FLAGS[i].text, Color{0}, 0));
}

// ROW_FLAG_COUNT itself and larger values give null instead of reading past the array.
IFlag* rowFlag(RowFlag which) { return which < ROW_FLAG_COUNT ? flags[which].get() : nullptr; }

WAVOR2_END
