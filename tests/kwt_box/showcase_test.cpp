// A window built from the toolkit's structure pieces, kept as a screenshot
// of the run: panes, a form, toolbars (one overflowing) and a box on top.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "kwt/app/application.h"
#include "kwt/box/box.h"
#include "kwt/menu/toolbar.h"
#include "kwt/panes/field_pane.h"
#include "kwt/panes/surrounded_pane.h"
#include "kwt/widget/label.h"
#include "kwt/widget/text_edit.h"
#include "tests/support/top_window.h"
#include "tests/support/screenshot.h"

namespace {

} // namespace

// Builds the pane tree first and creates the native window afterwards, then checks the overflow
// and takes the picture. The order matters: the overflow can be judged only once the window has
// its final size and the pending messages are handled.
TEST(Showcase, PanesFormToolbarsAndABox)
{
    Reference<TopWindow> main(new TopWindow());
    main->IWindow::setText(string("Structure"));
    ISurroundedPane* frame = createSurroundedPane(4, 4);
    main->add(frame);

    IToolbar* top = createToolbar(false);
    top->addTextButton(IToolbar::AUTOMATIC_ID, string("Add"), nullptr);
    top->addTextButton(IToolbar::AUTOMATIC_ID, string("Remove"), nullptr);
    top->addSeparator(IToolbar::AUTOMATIC_ID);
    top->addTextButton(IToolbar::AUTOMATIC_ID, string("Comment"), nullptr);
    top->addTrailingButton(IToolbar::AUTOMATIC_ID, string("Find"), nullptr, string());
    frame->setTop(top);

    IToolbar* side = createToolbar(true);
    const char* names[] = {"Interfaces", "Addresses", "Routes", "Firewall", "Queues", "Scripts"};
    for (const char* n : names)
        side->addTextButton(IToolbar::AUTOMATIC_ID, string(n), nullptr);
    frame->setLeft(side);

    IFieldPane* form = createFieldPane(true);
    const char* labels[] = {"Name", "Address", "Network", "Interface", "Comment", "Distance", "Scope", "Target"};
    // Each label's text is also put into its edit, so the rows show readable content in the
    // picture.
    for (const char* l : labels) {
        ITextEdit* edit = createTextEdit(false, false, false);
        edit->setText(string(l));
        form->insertRowAfter(createLabel(string(l), false), edit, nullptr, nullptr);
    }
    frame->setCenter(form);

    main->create(nullptr);
    // The window is 600 wide but only 170 high, which is what makes the six side buttons overflow.
    // A taller one would leave the "More..." checks below with nothing to find.
    main->setBounds(nullptr, Rect(30, 30, 630, 200), 0);
    main->setVisible(true);
    setMainWindow(main);
    dispatchPending();

    // The side bar is shorter than its buttons: the rest went to "More...".
    ASSERT_NE(side->getMoreMenu(), nullptr);
    EXPECT_GT(GetMenuItemCount(side->getMoreMenu()->getHandle()), 0);
    // The overflow button must have been given room of its own, not just a filled menu.
    EXPECT_FALSE(side->getButton(IToolbar::MORE_ID)->getBounds().isEmpty());
    Reference<IBox> box(showMessageBox(string("Zorvel"), string("Changes were applied."), nullptr));
    // Ten rounds with 50 ms of sleep give the windows about half a second to paint before the
    // screenshot.
    for (int i = 0; i < 10; ++i) {
        dispatchPending();
        Sleep(50);
    }

    IWindow* boxWindow = static_cast<IWindow*>(box->cast(IWindow::TYPE_ID));
    ASSERT_NE(boxWindow, nullptr);
    EXPECT_TRUE(takeScreenshot({main->getHandle(), boxWindow->getHandle()}, "kwt_structure.png"));
    box->close();
    // The application's main window is cleared before the object it names is destroyed.
    setMainWindow(nullptr);
    main->destroy();
}
