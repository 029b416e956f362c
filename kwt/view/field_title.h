#pragma once
// The two field titles: a label that is its own title, and an adapter that
// colours any window showing a text (a framed pane, for example).
#include "foundation/color.h"
#include "kwt/view/field_states.h"
#include "kwt/widget/istatic.h"
#include "kwt/widget/label.h"

// The colour a title's state gives.
Color titleColour(TitleColour colour);

// The rows and counter of a title, and its colour applied whenever they
// change it; the two titles differ only in how they apply a colour.
class CountedTitle : public IFieldTitle {
public:
    void enable() override;
    void disable() override;
    bool isEnabled() override { return states.isEnabled(); }
    unsigned int addRow() override { return states.addRow(); }
    void setState(unsigned int row, unsigned int state) override;
    bool isModified(unsigned int row) override { return states.isModified(row); }
    bool isInvalid(unsigned int row) override { return states.isInvalid(row); }
    bool isLoadedState(unsigned int row) override { return states.isLoadedState(row); }

protected:
    virtual void applyColour(const Color& colour) = 0;

private:
    void recolour() { applyColour(titleColour(states.colour())); }

    FieldStates states;
};

class FieldTitle : public Label, public CountedTitle {
public:
    explicit FieldTitle(const string& text);

    void* cast(unsigned int id) override;
    Color getForeground() override { return applied; }
    void setForeground(const Color& color) override;

protected:
    void applyColour(const Color& colour) override { setForeground(colour); }

private:
    Color applied;
};

FieldTitle* createFieldTitle(const string& text);

class StaticTitle : public CountedTitle {
public:
    explicit StaticTitle(IStatic* target);

    void* cast(unsigned int id) override;

protected:
    void applyColour(const Color& colour) override { target->setForeground(colour); }

private:
    Reference<IStatic> target;
};
