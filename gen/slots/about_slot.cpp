#include "gen/slots/about_slot.h"

#include <new>

#include "api/packer/fields.h"
#include "foundation/member_access.h"
#include "gen/slots/notice_lines.h"
#include "gen/slots/record_value.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "kwt/view/iview.h"

namespace {

typedef vector<string> Texts;

// The notices of the record shown by the window's lines. It has neither a
// title nor an editor, so it takes no row of the form.
class AboutView : public IView {
public:
    AboutView(INoticeLineHost* host, Texts* notices) : lines(host), notices(notices) {}

    IWindow* createTitle() override { return nullptr; }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override { lines.load(*notices); }
    void store() override {}
    bool isModified() override { return false; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return true; }
    bool isVisible() override { return true; }
    bool isValid() override { return true; }
    void reportError(string&, string&) override {}

private:
    NoticeLines lines;
    Texts* notices; // in the record, which outlives the form's views
};

} // namespace

SAbout::SAbout()
{
    classTagged = true;
    member m = memberAt<Texts>(0);
    // An absent field leaves the list as it is.
    field(fldStringArray(m, nv::string_array_id(NOTICE_LIST_FIELD)));
    destroy(m);
}

void SAbout::realize(SlotMaster* master)
{
    master->allocate(this, sizeof(Texts), true, true, alignof(Texts));
    master->addField(this, true, true);
}

member SAbout::getMbr() { return memberAt<Texts>(offset); }

IView* SAbout::addView(Skin*, IObjectPane* pane, void* record, bool, Views& views)
{
    INoticeLineHost* host = pane->noticeLines();
    if (!host) {
        // A command window or a wizard has no bottom area for the lines.
        refuseDescriptor("about: the notices need an object window; the form opens without them");
        return nullptr;
    }
    IView* view = new AboutView(host, &valueIn<Texts>(record, offset));
    views.add(this, view);
    pane->addView("", view, string());
    return view;
}

void SAbout::ctor(void* record) { new (&valueIn<Texts>(record, offset)) Texts(); }

void SAbout::dtor(void* record) { valueIn<Texts>(record, offset).~Texts(); }

void SAbout::copy(void* to, const void* from)
{
    valueIn<Texts>(to, offset) = valueIn<Texts>(const_cast<void*>(from), offset);
}

Slot* makeAboutSlot(const JSNode* node)
{
    SAbout* s = new SAbout();
    s->setup(node);
    return s;
}
