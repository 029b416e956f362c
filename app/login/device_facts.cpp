/*
 * Copies the device's login information into the shared facts, logs them, and derives a board
 * family when the reply names none.
 */
#include "app/login/device_facts.h"
#include "app/login/board_family.h"
#include "foundation/stream.h"

void publishDeviceFacts(const nv::message& info)
{
    // A missing text field becomes empty, so a value from an earlier login does not stay behind.
    boardArch = info.getString(LOGIN_ARCH, string());
    // Older devices send no feature list: the last one known stays.
    if (info.hasField(LOGIN_FEATURES_MESSAGE)) {
        const nv::message features = info.getMessage(LOGIN_FEATURES_MESSAGE, nv::message());
        if (features.hasArray(LOGIN_FEATURES))
            boardFeatures = features.getU32Array(LOGIN_FEATURES);
    }
    boardName = info.getString(LOGIN_BOARD_NAME, string());
    daughter = info.getString(LOGIN_DAUGHTER, string());
    boardFamily = info.getString(LOGIN_FAMILY, string());
    hasPwd = info.getBool(LOGIN_HAS_PASSWORD, false);
    logStream << "boardName=<" << boardName << ">" << endl;
    logStream << "boardArch=<" << boardArch << ">" << endl;
    logStream << "boardFamily=<" << boardFamily << ">" << endl;
    daughter = normalisedDaughter(daughter);
    if (boardFamily.empty()) {
        const string board = info.getString(LOGIN_BOARD, string());
        // The name and architecture must be set by now, since the rules read both. The board text
        // serves only this derivation and the log.
        boardFamily = deriveBoardFamily(board, boardName, boardArch);
        logStream << "board=<" << board << ">" << endl;
        logStream << "boardFamily2=<" << boardFamily << ">" << endl;
    }
}
