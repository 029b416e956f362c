/*
 * Compacts the notices in place, then adds or removes lines at the end only, so a line that stays
 * keeps its place and just takes a new text.
 */
#include "gen/slots/notice_lines.h"

void NoticeLines::load(vector<string>& notices)
{
    // The next place to write: "a", "", "b" moves "b" to index 1 and the erase cuts from index 2.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < notices.size(); ++i)
        if (!notices[i].empty()) {
            if (kept != i)
                notices[kept] = notices[i];
            ++kept;
        }
    notices.erase(notices.begin() + kept, notices.end());

    uint32_t before = lines.size();
    while (lines.size() < notices.size()) {
        Reference<INoticeLine> line = host->makeLine();
        if (!line)
            break; // no window for it: the notices past it wait for a load
        lines.push_back(line);
    }
    // Both bounds matter, as lines may be fewer after a failed makeLine or still more before the
    // removal below.
    for (uint32_t i = 0; i < lines.size() && i < notices.size(); ++i)
        lines[i]->setText(notices[i]);
    while (lines.size() > notices.size()) {
        lines.back()->destroy();
        lines.pop_back();
    }
    if (lines.size() != before)
        host->relayout();
}
