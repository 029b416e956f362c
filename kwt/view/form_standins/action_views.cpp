/*
 * Stores the visible views in order and stops at the first invalid one, which fills in the error
 * texts; views before it stay stored.
 */
#include "kwt/view/form_standins/action_views.h"

#include "kwt/view/iview.h"

bool storeActionViews(const vector<IView*>& views, string& title, string& text)
{
    for (uint32_t i = 0; i < views.size(); ++i) {
        IView* v = views[i];
        if (!v->isVisible())
            continue;
        if (!v->isValid()) {
            title.clear();
            text.clear();
            v->reportError(title, text);
            return false;
        }
        v->store();
    }
    return true;
}
