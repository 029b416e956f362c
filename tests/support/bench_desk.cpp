/*
 * Builds a shown top window around an MDI workspace and repaints it synchronously.
 */
#include "tests/support/bench_desk.h"

#include "kwt/app/application.h"

BenchDesk::BenchDesk(const Rect& bounds)
{
    main = new TopWindow();
    space = createMDIWorkspace();
    main->add(space);
    main->create(nullptr);
    main->setBounds(nullptr, bounds, 0);
    main->setVisible(true);
    setMainWindow(main);
    // Messages queued by creating and showing the window run here, 500 at most, so that later
    // measurements do not include them.
    dispatchPending(500);
}

void BenchDesk::paintNow()
{
    RedrawWindow(main->getHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void BenchDesk::paintPending() { RedrawWindow(main->getHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

void BenchDesk::close()
{
    setMainWindow(nullptr);
    main->destroy();
}
