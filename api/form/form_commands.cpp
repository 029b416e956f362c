/*
 * Runs the form's commands against its host as a small state machine. A command may have to wait
 * for the user's answer or for running checks; wait then says for which, and pending and
 * pendingFollowUp say what to resume. answered() and checksEnded() continue from there, and
 * resultArrived() closes or reloads the form once a send has succeeded. After closeWindow() these
 * late calls do nothing.
 */
#include "api/form/form_commands.h"

#include "api/container/session_services.h"
#include "foundation/message_fields.h"

namespace {

const char COMMIT_TITLE[] = "Request for commit";

} // namespace

// The owner's policies arrived after the form opened and refuse the edit:
// what the user changed is not sent, and the user hears why.
void FormCommands::tellForbidden(const FormFacts& facts)
{
    // Without edits nothing is lost, so the user is told nothing.
    if (facts.ownerForbids && host->paneModified())
        host->tell(host->objectName() + " Error", getErrorDescription(ERROR_NOTALLOWED, string()));
}

FormCommands::FormCommands(IFormHost* h)
    : host(h), wait(WAIT_NONE), pending(CMD_NONE), pendingFollowUp(FOLLOW_CLOSE), enabling(false), isClosed(false)
{
}

void FormCommands::closeWindow()
{
    wait = WAIT_NONE;
    pending = CMD_NONE;
    // Set before the host closes, so a call that comes back from within close() finds the form
    // already closed.
    isClosed = true;
    host->close();
}

// Answers true only when the changes were sent. When checks are still running the command is
// parked for checksEnded(); otherwise the commit is repeated with true, its result is ignored and
// nothing is sent.
bool FormCommands::commitAndSend(Command command, FormFollowUp followUp)
{
    if (host->commit(false)) {
        host->sendChanges(followUp);
        return true;
    }
    if (host->checksRunning()) {
        wait = WAIT_CHECKS;
        pending = command;
        pendingFollowUp = followUp;
        return false;
    }
    host->commit(true);
    return false;
}

void FormCommands::ok()
{
    if (!idle())
        return;
    FormFacts f = host->facts();
    if (!formEditable(f)) {
        tellForbidden(f);
        return closeWindow();
    }
    // A new object of a map is always sent (added), edited or not.
    bool isNew = !f.hasId && f.ownerIsMap;
    // An existing object without edits has nothing to send, so OK merely closes, unless the host
    // asks for a send every time.
    if (!isNew && !host->paneModified() && !host->alwaysSend())
        return closeWindow();
    commitAndSend(CMD_OK, FOLLOW_CLOSE);
}

void FormCommands::apply()
{
    if (!idle())
        return;
    FormFacts f = host->facts();
    if (!formEditable(f))
        return tellForbidden(f);
    bool isNew = !f.hasId && f.ownerIsMap;
    if (!isNew && !host->paneModified() && !host->alwaysSend())
        return;
    commitAndSend(CMD_APPLY, FOLLOW_RELOAD);
}

void FormCommands::sendEnable()
{
    // The flag is set first so that the send carries it.
    host->setEnabledFlag(enabling);
    host->sendChanges(FOLLOW_RELOAD);
}

void FormCommands::toggleEnable()
{
    if (!idle())
        return;
    FormFacts f = host->facts();
    if (!formEditable(f) || !f.packsEnable)
        return;
    // Kept in a member because the flag may be sent much later, after an answer or the end of
    // checks. The direction is the one the user chose at the click.
    enabling = !f.enabled;
    // Refused before any question: a commit of an object the device does
    // not hold would add it with the flag changed behind the user's back.
    if (f.ownerIsMap && !f.hasId)
        return host->tell(host->objectName() + " Error", "Can not enable/disable not added object");
    if (!host->paneModified())
        return sendEnable();
    // The state is set before ask(), because answered() ignores any answer that arrives while wait
    // is not WAIT_ANSWER.
    wait = WAIT_ANSWER;
    pending = CMD_ENABLE;
    host->ask(COMMIT_TITLE, enabling ? "Do you want commit all the changes before enabling?"
                                     : "Do you want commit all the changes before disabling?");
}

void FormCommands::copy()
{
    if (!idle())
        return;
    FormFacts f = host->facts();
    if (!formButtons(f).added[FORM_COPY])
        return;
    if (!host->paneModified())
        return host->openCopy();
    wait = WAIT_ANSWER;
    pending = CMD_COPY;
    host->ask(COMMIT_TITLE, "Do you want commit all the changes before copying?");
}

void FormCommands::remove()
{
    if (!idle())
        return;
    if (!formButtons(host->facts()).added[FORM_REMOVE])
        return;
    host->sendRemove();
    closeWindow();
}

void FormCommands::objectRemoved()
{
    if (isClosed)
        return;
    FormFacts f = host->facts();
    // A copy is offered only when there are edits to save and the map's device takes additions;
    // otherwise the form just closes.
    if (f.canClone && f.ownerIsMap && f.mapSupportsAdd && !formObjectReadOnly(f) && host->paneModified()) {
        // Whatever waited is dropped: the object it was for is gone.
        wait = WAIT_ANSWER;
        pending = CMD_REMOVED;
        host->ask(host->objectName() + " was removed", "Object was removed. Do you want to make a copy of it?");
        return;
    }
    closeWindow();
}

void FormCommands::afterSend(Command command)
{
    if (command == CMD_ENABLE)
        sendEnable();
    else if (command == CMD_COPY)
        host->openCopy();
}

void FormCommands::answered(bool yes)
{
    if (isClosed || wait != WAIT_ANSWER)
        return;
    // Taken out and reset before acting, since the cases below may start a new wait that a later
    // reset would erase.
    Command command = pending;
    wait = WAIT_NONE;
    pending = CMD_NONE;
    switch (command) {
    case CMD_REMOVED:
        if (yes)
            host->makeNew();
        else
            closeWindow();
        return;
    case CMD_ENABLE:
        // Yes stores the edits first; the flag's commit then sends them.
        if (yes && !host->commit(false)) {
            // The checks must end before the edits can be stored; checksEnded() then commits and
            // sends the flag.
            if (host->checksRunning()) {
                wait = WAIT_CHECKS;
                pending = CMD_ENABLE;
                pendingFollowUp = FOLLOW_RELOAD;
            } else {
                host->commit(true);
            }
            return;
        }
        // Reached after No as well: the flag is then sent without committing the edits first.
        sendEnable();
        return;
    case CMD_COPY:
        if (!yes)
            return host->openCopy();
        // On false the copy is not opened here. If checks are running, checksEnded() opens it
        // through afterSend(); if the commit was refused, it is dropped.
        if (commitAndSend(CMD_COPY, FOLLOW_RELOAD))
            host->openCopy();
        return;
    default: return;
    }
}

void FormCommands::checksEnded()
{
    if (isClosed || wait != WAIT_CHECKS)
        return;
    Command command = pending;
    FormFollowUp followUp = pendingFollowUp;
    wait = WAIT_NONE;
    pending = CMD_NONE;
    // The command was already taken out, so a refused commit ends it and the user has to start it
    // again.
    if (!host->commit(true))
        return;
    // sendEnable() does the sending itself; going on to sendChanges() below would send twice.
    if (command == CMD_ENABLE)
        return sendEnable();
    host->sendChanges(followUp);
    afterSend(command);
}

void FormCommands::resultArrived(FormFollowUp followUp, bool failed)
{
    // After a failure the form stays open and is not reloaded, so the user's edits are not
    // replaced.
    if (isClosed || failed)
        return;
    if (followUp == FOLLOW_CLOSE)
        closeWindow();
    else
        host->reload();
}
