// The table's find edit: typing finds, F3 finds the next, '/' goes there.
#include "kwt/table/table_window.h"

#include <windows.h>

#include "kwt/widget/tooltip.h"
#include "kwt/widget/tooltip_tracker.h"

void TableWindow::setFindEdit(ITextEdit* edit)
{
    // The edit may outlive the table: it keeps neither the table nor its
    // listeners.
    if (findEdit) {
        findEdit->removeChangeListener(findChangeListener);
        findEdit->removeFocusListener(findFocusListener);
        findEdit->setKeyTarget(nullptr);
    }
    findEdit = edit;
    if (!edit)
        return;
    if (!findChangeListener) {
        findChangeListener = createListener(this, &TableWindow::onFindChanged);
        findFocusListener = createListener(this, &TableWindow::onFindFocus);
    }
    edit->addChangeListener(findChangeListener);
    edit->addFocusListener(findFocusListener);
    edit->setKeyTarget(this);
    edit->setHint("Find");
}

void TableWindow::onFindChanged(IEvent*) { findText(false); }

void TableWindow::onFindFocus(IEvent*)
{
    if (findEdit && findEdit->isRealized())
        showTooltipBelow(findEdit, new Tooltip("F3 - Find Next"));
}

void TableWindow::findText(bool next)
{
    if (!findEdit)
        return;
    rows.sortIfPending();
    uint32_t top = rows.rowAtY(static_cast<uint64_t>(vertical->getPosition()), nullptr, false);
    uint32_t found = finder.find(findEdit->getText(), next, top);
    if (found != TableFind::NONE)
        showRow(rows.row(found).id);
    repaint();
}

void TableWindow::clearFind()
{
    if (!findEdit || (finder.text().empty() && findEdit->getText().empty()))
        return;
    // Emptying the edit runs the empty find through its change listener.
    findEdit->setText(string());
    finder.clear();
    repaint();
}

bool TableWindow::findHasFocus() { return findEdit && findEdit->hasFocus(); }

bool TableWindow::onChar(char c, int)
{
    if (c == '/' && findEdit && !findHasFocus()) {
        findEdit->requestFocus();
        return true;
    }
    return false;
}
