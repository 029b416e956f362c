#pragma once
// The two field titles: a label that is its own title, and an adapter that
// colours any window showing a text (a framed pane, for example).
#include "foundation/color.h"
#include "kwt/view/field_states.h"
#include "kwt/widget/istatic.h"
#include "kwt/widget/label.h"

// The colour a title's state gives.
Color titleColour(TitleColour colour);

class FieldTitle : public Label, public IFieldTitle {
public:
    explicit FieldTitle(string const& text);

    void* cast(unsigned int id) override;
    Color getForeground() override { return applied; }
    void setForeground(Color const& color) override;

    void enable() override;
    void disable() override;
    bool isEnabled() override { return states.isEnabled(); }
    unsigned int addRow() override { return states.addRow(); }
    void setState(unsigned int row, unsigned int state) override;
    bool isModified(unsigned int row) override { return states.isModified(row); }
    bool isInvalid(unsigned int row) override { return states.isInvalid(row); }
    bool isLoadedState(unsigned int row) override { return states.isLoadedState(row); }

private:
    void recolour() { setForeground(titleColour(states.colour())); }

    FieldStates states;
    Color applied;
};

FieldTitle* createFieldTitle(string const& text);

class StaticTitle : public IFieldTitle {
public:
    explicit StaticTitle(IStatic* target);

    void* cast(unsigned int id) override;

    void enable() override;
    void disable() override;
    bool isEnabled() override { return states.isEnabled(); }
    unsigned int addRow() override { return states.addRow(); }
    void setState(unsigned int row, unsigned int state) override;
    bool isModified(unsigned int row) override { return states.isModified(row); }
    bool isInvalid(unsigned int row) override { return states.isInvalid(row); }
    bool isLoadedState(unsigned int row) override { return states.isLoadedState(row); }

private:
    void recolour() { target->setForeground(titleColour(states.colour())); }

    Reference<IStatic> target;
    FieldStates states;
};
