#pragma once
// An empty filler that paints nothing and takes the room it is offered: a
// spacer, such as the first child of a flow pane.
#include "kwt/window/iwindow.h"

IWindow* createStaticText();
