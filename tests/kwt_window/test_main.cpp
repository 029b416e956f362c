// The test program's entry. Two modes end the process on purpose and run in
// a child copy: "--quit-child <code>" pumps until a posted WM_QUIT ends it,
// "--second-parent-child" adds a window to a second parent.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include "foundation/stream.h"
#include "kwt/app/application.h"
#include "kwt/window/iwindow.h"

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--quit-child") == 0) {
        PostQuitMessage(atoi(argv[2]));
        for (int i = 0; i < 10; ++i)
            pumpMessage();
        logStream << "after the pump" << endl;
        return 1;
    }
    if (argc == 2 && strcmp(argv[1], "--second-parent-child") == 0) {
        class Plain : public IWindow {};
        Reference<Plain> first(new Plain()), second(new Plain()), child(new Plain());
        first->add(child);
        second->add(child);
        logStream << "after the second add" << endl;
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
