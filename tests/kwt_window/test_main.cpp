// The test program's entry; "--quit-child <code>" runs the pump until a
// posted WM_QUIT ends this process.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include "foundation/stream.h"
#include "kwt/app/application.h"

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--quit-child") == 0) {
        PostQuitMessage(atoi(argv[2]));
        for (int i = 0; i < 10; ++i)
            pumpMessage();
        logStream << "after the pump" << endl;
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
