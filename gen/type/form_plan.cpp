/*
 * Gathers the settings for an object's form: mode, skin, read-only state and button texts from the
 * skin's commands. Read-only is only ever switched on, so a caller's true stands. Each early
 * return hands back what is settled so far. An empty button text means the button is hidden.
 */
#include "gen/type/form_plan.h"

#include "api/form/form_buttons.h"
#include "api/object/object.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "views/skin.h"

namespace {

// A skin command entry renames its button, or hides it when marked hidden;
// an entry without a name changes nothing.
void rename(Skin* commands, const char* key, uint32_t id, vector<FormButtonText>& into)
{
    Skin* entry = commands->child(string(key));
    if (!entry)
        return;
    if (entry->hidden)
        into.add(FormButtonText{id, string()});
    else if (!entry->name.empty())
        into.add(FormButtonText{id, entry->name});
}

} // namespace

ObjectFormPlan planObjectForm(CType* type, IObject* object, bool readOnly)
{
    ObjectFormPlan plan;
    plan.readOnly = readOnly;
    if (!type || !object)
        return plan;
    plan.mode = static_cast<int>(type->layoutMode);
    plan.skin = type->getSkin();
    // The type comparison must come first, since the cast relies on it. A matching object that is
    // not read-only still reaches the owner check.
    if (object->getCType() == type && type->objectReadOnly(static_cast<GenericObject*>(object)))
        plan.readOnly = true;
    else if (ownerForbidsEditing(object))
        plan.readOnly = true;

    Skin* commands = plan.skin ? plan.skin->commands : nullptr;
    if (!commands)
        return plan;
    Skin* set = commands->child(string("set"));
    const bool setHidden = set && set->hidden;
    // A hidden "set" makes the form read-only; its OK still closes it.
    if (setHidden)
        plan.readOnly = true;
    // Not done through rename, which would give a hidden entry an empty text: a hidden "set" with
    // a name still relabels OK.
    if (set && !set->name.empty())
        plan.buttonTexts.add(FormButtonText{FORM_OK, set->name});
    rename(commands, "cancel", FORM_CANCEL, plan.buttonTexts);
    rename(commands, "apply", FORM_APPLY, plan.buttonTexts);
    rename(commands, "remove", FORM_REMOVE, plan.buttonTexts);
    if (setHidden) {
        plan.buttonTexts.add(FormButtonText{FORM_COPY, string()});
        plan.buttonTexts.add(FormButtonText{FORM_COMMENT, string()});
    }
    return plan;
}
