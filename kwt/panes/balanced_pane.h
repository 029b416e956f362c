#pragma once
// A pane that centres its second child between its first and third.
#include "kwt/window/iwindow.h"

IWindow* createBalancedPane(int gap);
