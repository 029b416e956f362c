/*
 * Builds a window with a check box for each data column that has column data, sorted by label,
 * plus OK and Cancel buttons. Ticking a box changes nothing in the table until accept() pushes the
 * box states into the model, invalidates the table if something changed and closes through
 * cancel(). Characters typed at a box or button go to typed(), which focuses the best matching
 * box. boxes is indexed by column number less the system columns, while boxColumns, boxNames and
 * boxStates run in parallel over the existing boxes.
 */
#include "kwt/table/column_chooser.h"

#include <windows.h>

#include "foundation/event.h"
#include "foundation/type_ids.h"
#include "kwt/gdi/dpi.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_event.h"
#include "kwt/panes/field_pane.h"
#include "kwt/table/itable.h"
#include "kwt/widget/check_box.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/window_notifier.h"

ColumnChooser::ColumnChooser(ITable* t) : table(t)
{
    buttonListener = createListener<ColumnChooser>(this, &ColumnChooser::onButton);
    charListener = createListener<ColumnChooser>(this, &ColumnChooser::onChar);
    changeListener = createListener<ColumnChooser>(this, &ColumnChooser::onBoxChanged);

    window = createMDIPane("Columns", nullptr, 6, 0);
    int em = getEMSize(0.3f);

    toolbar = createToolbar(true);
    toolbar->addButton(OK_BUTTON, "OK", nullptr, string());
    toolbar->addButton(CANCEL_BUTTON, "Cancel", nullptr, string());
    toolbar->setDefaultButton(OK_BUTTON);
    toolbar->setListener(OK_BUTTON, buttonListener.get());
    toolbar->setListener(CANCEL_BUTTON, buttonListener.get());
    toolbar->setInsets(Insets(0, em, em, em));
    window->setRight(toolbar.get());
    if (IWindow* ok = toolbar->getButton(OK_BUTTON))
        listenForChars(ok);
    if (IWindow* cancelButton = toolbar->getButton(CANCEL_BUTTON))
        listenForChars(cancelButton);

    Reference<IFieldPane> fields(createFieldPane(true));
    fields->setInsets(Insets(em, em, em, em));
    window->setCenter(fields.get());

    TableModel& model = table->model();
    for (uint32_t i = TableModel::SYSTEM_COLUMNS; i < model.columnCount(); ++i) {
        Column* c = model.column(i);
        if (!c->data || c == model.commentColumn()) {
            // The null entry keeps boxes aligned with the column numbers, which getCheckBox()
            // relies on.
            boxes.push_back(Reference<CheckBox>());
            continue;
        }
        // Held before its first use: a change notification pins and
        // releases the box.
        Reference<CheckBox> held(createCheckBox(c->name));
        CheckBox* box = held.get();
        box->setInsets(Insets());
        // Set before the listener is added, so the initial state is not taken for a change by the
        // user.
        box->setChecked(c->visible != 0);
        box->addListener(changeListener.get());
        listenForChars(box);
        boxes.push_back(held);
        boxColumns.push_back(i);
        boxNames.push_back(c->name);
        boxStates.push_back(box->isChecked());
    }

    // One line per box, in the order of the labels; equal labels keep their
    // column order.
    vector<uint32_t> order;
    for (uint32_t k = 0; k < boxColumns.size(); ++k) {
        // Insertion sort over positions in boxNames. Labels "B", "A", "B" give [0], then [1, 0],
        // then [1, 0, 2]: the strict comparison stops the second "B" behind the first.
        uint32_t at = order.size();
        while (at > 0 && boxNames[k].compare(boxNames[order[at - 1]]) < 0)
            --at;
        order.insert(order.begin() + at, k);
    }
    IWindow* last = nullptr;
    for (uint32_t k : order) {
        IWindow* box = boxes[boxColumns[k] - TableModel::SYSTEM_COLUMNS].get();
        fields->insertFullRowAfter(box, last);
        last = box;
    }
}

ColumnChooser::~ColumnChooser()
{
    for (Reference<CheckBox>& box : boxes)
        if (box)
            box->removeListener(changeListener.get());
}

void* ColumnChooser::cast(unsigned int id)
{
    if (id == TYPE_ID_WINDOW_PRODUCER)
        return static_cast<IWindowProducer*>(this);
    return window ? window->cast(id) : nullptr;
}

CheckBox* ColumnChooser::getCheckBox(uint32_t column) const
{
    // The first test also keeps the unsigned subtraction from wrapping for system columns.
    if (column < TableModel::SYSTEM_COLUMNS || column - TableModel::SYSTEM_COLUMNS >= boxes.size())
        return nullptr;
    return boxes[column - TableModel::SYSTEM_COLUMNS].get();
}

void ColumnChooser::accept()
{
    bool changed = false;
    for (uint32_t i : boxColumns)
        changed = table->model().showColumn(i, getCheckBox(i)->isChecked()) || changed;
    if (changed && table->isRealized())
        table->invalidate(false);
    cancel();
}

void ColumnChooser::cancel()
{
    // Keeps this chooser alive while its window's destroy listeners run.
    Reference<ColumnChooser> self(this);
    if (window)
        window->destroy();
}

void ColumnChooser::typed(char c, uint32_t now)
{
    // The answer is a position in boxNames, not a column number; boxColumns translates it.
    uint32_t best = typeAhead.type(c, now, boxNames);
    if (best != ColumnTypeAhead::NONE)
        getCheckBox(boxColumns[best])->requestFocus();
}

void ColumnChooser::onButton(IEvent* event)
{
    unsigned int id = static_cast<ToolbarEvent*>(event)->getButtonId();
    if (id == OK_BUTTON)
        accept();
    else if (id == CANCEL_BUTTON)
        cancel();
}

void ColumnChooser::onChar(IEvent* event)
{
    // For WM_CHAR, wParam carries the character code; the tick count lets the type-ahead notice
    // pauses.
    typed(static_cast<char>(static_cast<MsgEvent*>(event)->getWParam()), GetTickCount());
}

void ColumnChooser::onBoxChanged(IEvent*)
{
    // The event does not name its box: the one whose state moved is it.
    for (uint32_t k = 0; k < boxColumns.size(); ++k) {
        CheckBox* box = getCheckBox(boxColumns[k]);
        if (box->isChecked() != (boxStates[k] != 0)) {
            // Remembering the new state makes the next event compare against it, so this box is
            // not picked again until it moves.
            boxStates[k] = box->isChecked();
            box->setForeground(Color(0, 0, 255));
        }
    }
}

void ColumnChooser::listenForChars(IWindow* w) { getWindowNotifier()->addListener(w, charListener.get(), WM_CHAR, 0); }
