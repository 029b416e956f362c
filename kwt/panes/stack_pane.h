#pragma once
// A pane that stacks its children top to bottom.
#include "kwt/window/iwindow.h"

IWindow* createStackPane(int gap, const Insets& insets);
