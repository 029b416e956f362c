#include "gen/slots/status_field_shape.h"

#include <string.h>

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

uint32_t lengthOf(const char* text) { return static_cast<uint32_t>(strlen(text)); }

} // namespace

StatusFieldShape statusFieldShape(StatusFieldPlace place, const char* name, const char* postfix, uint32_t fieldWidth,
                                  bool withoutTitle)
{
    StatusFieldShape shape;
    shape.width = fieldWidth;
    if (!withoutTitle && name && *name) {
        shape.prefix = string(name) + ": ";
        // A form counts the name and one more; a table's bar the whole
        // prefix and two more, as its fields are laid out tighter.
        shape.width += lengthOf(name) + (place == STATUS_FIELD_IN_FORM ? 1 : 4);
    }
    if (postfix && *postfix) {
        // A unit that is a word stands apart from the number in forms
        // ("10 bps"); a sign stays close ("10%").
        if (place == STATUS_FIELD_IN_FORM && isLetter(postfix[0]))
            shape.postfix = string(" ") + postfix;
        else
            shape.postfix = string(postfix);
        shape.width += shape.postfix.length();
    }
    return shape;
}
