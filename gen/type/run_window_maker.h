#pragma once
// The windows of the run kinds (action, query, setup wizard, doit) and the
// doit's question box belong to the window layer, which installs their
// makers; without a maker nothing opens and the kind's open answers null.
#include "foundation/string.h"

class CAction;
class CDoit;
class CQuery;
class CSetup;
class CType;
class EventListener;
class IObject;
class IObjectAction;
class IObjectQuery;
class ISetupManager;
class IWindow;

struct RunWindowMaker {
    IWindow* (*action)(CAction* type, IObjectAction* action);
    IWindow* (*query)(CQuery* type, IObjectQuery* query);
    IWindow* (*setup)(CSetup* type, ISetupManager* manager);
    IWindow* (*doit)(CDoit* type, IObject* object);
    // Asks the question; the listener hears the answer (an AnswerEvent).
    void (*confirm)(const string& title, const string& text, EventListener* answer);
};

// Answers the maker it replaced.
RunWindowMaker setRunWindowMaker(const RunWindowMaker& maker);
const RunWindowMaker& runWindowMaker();

// Opens the window of a kind's type from a menu entry; the window layer
// installs the window manager's way (one window per type, shown again when
// open). The default opens the type (its maker's window, if any). Answers
// the opener it replaced.
typedef void (*TypeWindowOpener)(CType* type);
TypeWindowOpener setTypeWindowOpener(TypeWindowOpener opener);
void openTypeWindow(CType* type);
