/*
 * Composes the session window's texts from plain strings, without touching the window or the
 * device. An empty version selects the short title, and otherwise each optional part is added only
 * when its string is filled. The other functions take session names and paths apart by their
 * characters and do not look at the disk.
 */
#include "app/session/session_title.h"

#include "app/start/program_title.h"

namespace {

const uint32_t FIRST_TITLE_LIMIT = 80;

} // namespace

string composeSessionTitle(const SessionTitleParts& parts, const char* bitness)
{
    string title(parts.login);
    title += "@";
    title += parts.address;
    if (parts.version.empty()) {
        title += " - Zorvel";
        title += bitness;
        // Only the short title is cut. The limit is applied after the bitness is added, so a long
        // address can push that text out.
        if (title.length() > FIRST_TITLE_LIMIT)
            title.resize(FIRST_TITLE_LIMIT);
        return title;
    }
    title += " (";
    title += parts.identity;
    title += ")";
    if (!parts.vinexAgent.empty()) {
        title += " via ";
        title += parts.vinexAgent;
    }
    title += " - Zorvel";
    title += bitness;
    title += " v";
    title += parts.version;
    if (!parts.board.empty()) {
        title += " on ";
        title += parts.board;
        // The daughter is shown only behind a board; without a board it is left out.
        if (!parts.daughter.empty()) {
            title += "+";
            title += parts.daughter;
        }
    }
    if (!parts.architecture.empty()) {
        title += " (";
        title += parts.architecture;
        title += ")";
    }
    return title;
}

string sessionTitle(const SessionTitleParts& parts) { return composeSessionTitle(parts, bitnessText()); }

string sessionBoxText(const string& sessionName)
{
    // Ends one past the last separator: for "a/b\c%1" it is 4, and the text becomes "c:1". A name
    // that ends in a separator gives an empty text.
    uint32_t start = 0;
    for (uint32_t i = 0; i < sessionName.length(); ++i)
        if (sessionName[i] == '/' || sessionName[i] == '\\')
            start = i + 1;
    string text(sessionName, start);
    for (uint32_t i = 0; i < text.length(); ++i)
        if (text[i] == '%')
            text[i] = ':';
    return text;
}

AutosaveItemState autosaveItemState(const string& sessionName, bool noAutosave)
{
    AutosaveItemState state;
    state.enabled = !sessionName.empty();
    state.checked = state.enabled && !noAutosave;
    return state;
}

string sessionNameFromPath(const string& path)
{
    const uint32_t n = path.length();
    // A path that is just ".sxf" stays whole, since cutting it would leave no name; "a.SXF"
    // becomes "a".
    if (n <= 4)
        return path;
    const char* tail = path.c_str() + n - 4;
    const char* ext = ".sxf";
    for (int i = 0; i < 4; ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != ext[i])
            return path;
    }
    return string(path, 0, n - 4);
}

string sessionDialogFolder(const string& sessionName, const string& appFolder)
{
    // The index runs one ahead of the character so that the unsigned count can stop at 0. For
    // "C:\s\one" it stops at 5 and gives "C:\s". Only "\" counts here, while sessionBoxText also
    // splits at "/".
    for (uint32_t i = sessionName.length(); i > 0; --i)
        if (sessionName[i - 1] == '\\')
            return string(sessionName, 0, i - 1);
    return appFolder + "\\sessions";
}
