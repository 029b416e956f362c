#pragma once
// The program has one launcher, and cases in more than one source add to it
// (their order differs between builds): a case that counts or places the
// launcher's rows holds one of these, so that it starts from a launcher with
// only its empty "More" group and leaves one behind.
#include "kwt/launcher/launcher.h"

class FreshLauncher {
public:
    FreshLauncher() { empty(); }
    ~FreshLauncher() { empty(); }
    FreshLauncher(const FreshLauncher&) = delete;
    FreshLauncher& operator=(const FreshLauncher&) = delete;

private:
    static void empty()
    {
        LauncherEntry* root = getLauncherRoot();
        LauncherEntry* more = getLauncherMore();
        while (more->count() > 0)
            more->remove(more->entryAt(0));
        for (uint32_t i = root->count(); i-- > 0;)
            if (root->entryAt(i) != more)
                root->remove(root->entryAt(i));
    }
};
