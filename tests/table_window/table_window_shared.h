#pragma once
// What the table window tests share, in the test's own process and
// against the device peer: the pane's recording hooks and the rows'
// service with a polled status bar.
// The socket header goes before windows.h.
#include <winsock2.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/connection/ilooper.h"
#include "api/connection/proxy.h"
#include "api/connection/routing_host.h"
#include "api/container/session_services.h"
#include "api/packer/ipacker.h"
#include "api/table_pane/object_window_hooks.h"
#include "foundation/js_parser.h"
#include "foundation/message_fields.h"
#include "api/form/form_buttons.h"
#include "gen/form/object_form.h"
#include "gen/form/object_window.h"
#include "gen/run_window/run_windows.h"
#include "gen/slots/context_opener.h"
#include "gen/type/run_window_maker.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/slots/change_rate_slots.h"
#include "gen/table_window/object_table_window.h"
#include "gen/table_window/table_pane.h"
#include "gen/type/cmap.h"
#include "kwt/app/application.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/graph/graph_model.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_button.h"
#include "kwt/model/event_source.h"
#include "kwt/model/enum_event.h"
#include "kwt/model/filter_factory.h"
#include "kwt/model/ienum.h"
#include "kwt/persist/settings_values.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/widget/compact_buttons.h"
#include "kwt/widget/icombo_box.h"
#include "kwt/widget/static_text.h"
#include "kwt/widget/text_edit.h"
#include "views/text_convertors.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_store.h"
#include "kwt/table/itable.h"
#include "kwt/table/column.h"
#include "kwt/tabs/tab_pane.h"
#include "kwt/winmgr/window_manager.h"
#include "tests/kwt_winmgr/fake_workspace.h"
#include "kwt/view/combo_view.h"
#include "kwt/view/enum_view.h"
#include "kwt/view/multi_view.h"
#include "kwt/view/object_views.h"
#include "kwt/view/small_set_view.h"
#include "kwt/view/tristate_view.h"
#include "kwt/widget/check_box.h"
#include "kwt/widget/framed_pane.h"
#include "tests/objects/map_fixture.h"
#include "tests/peer/descriptor_text.h"
#include "tests/peer/generated_tables.h"
#include "tests/support/gui_pump.h"
#include "tests/support/log_capture.h"
#include "tests/support/own_window.h"
#include "tests/support/screenshot.h"
#include "tests/support/top_window.h"
#include "tests/table/menu_script.h"

namespace table_window {

// A foundation string as a standard one.
inline std::string text(const string& s) { return std::string(s.data(), s.length()); }

// What the pane handed to the object windows and the comment editor.
struct Handed {
    std::vector<std::string> windows;
    std::vector<bool> withId;
    std::vector<std::string> comments;
};
inline Handed handed;

inline void recordWindow(IObject* object)
{
    handed.windows.push_back(text(object->getName()));
    handed.withId.push_back(object->hasID());
}

inline void recordComment(IObject* object) { handed.comments.push_back(text(object->getName())); }

// The rows of `fill`'s table with a status bar polled at a path of its own.
inline const char* const loadService =
    "[{name:'Load',title:'Load List',c:[{type:'map',title:'Row',name:'Row',nameval:'name',"
    "path:[60,0],c:[{type:'string',name:'name',title:'Name',id:'s10',width:120},"
    "{type:'statusbar',path:[24,2],autorefresh:1000,c:["
    "{type:'integer',name:'Rx',id:'u1',postfix:'bps'},"
    "{type:'string',name:'State',id:'s2'}]}]}]}]";

// A column whose filters the device can apply.
class DeviceFilter : public FilterFactory {
public:
    void listOperators(vector<unsigned int>& codes) override { codes.add(0); }
    FilterPredicate* makePredicate(unsigned int, const string&) override { return nullptr; }
    bool hasHardFilter() override { return true; }
};

} // namespace table_window
