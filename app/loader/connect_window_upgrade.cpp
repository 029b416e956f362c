// The loader's "Check For Updates" and "Upgrade": it follows the upgrade
// checker (the client's own service 4) and, before the upgrade starts, asks
// the program's other copies who runs and, with the user's consent, closes
// them through the instance message.
#include <winsock2.h>

#include "app/loader/connect_window.h"
#include "app/start/program_start.h"
#include "api/connection/message_event.h"
#include "api/connection/ilooper.h"
#include "foundation/stream.h"
#include "kwt/box/box.h"
#include "kwt/timer/timer_manager.h"

namespace {

// Subscription, its end and the upgrade command all use this one path, so notes and command
// concern the same handler.
const uint32_t UPGRADE_PATH[] = {0, 4, IHandler::NO_HANDLER};
const uint32_t CHANGE_LOG_KEY = 3 | nv::FIELD_STRING;
const uint32_t NEWER_KEY = 4 | nv::FIELD_BOOL;
const uint32_t STATUS_KEY = 5 | nv::FIELD_STRING;
const uint32_t OBJECTS_KEY = STD_OBJS | nv::FIELD_MESSAGE_ARRAY;
const uint32_t COMMAND_UPGRADE = 1;
// Used for two waits: for other copies to answer, and after consent for them to close.
const unsigned int INSTANCE_WAIT_MS = 1000;

// The subscription's handler hears nothing but its notifications.
class QuietHooks : public IHandlerHooks {
public:
    void onMessage(const nv::message&) override {}
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
};

} // namespace

void ConnectWindow::checkForUpdates()
{
    logStream << "ConnectWindow::checkForUpdates" << endl;
    // An earlier check goes first: its handler would otherwise be overwritten below while still
    // subscribed.
    stopUpdateCheck();
    upgradeOffered = false;
    upgradeAsked = false;
    upgradeHandler = createHandler(new QuietHooks(), IHandler::NO_HANDLER);
    nv::message m;
    upgradeHandler->subscribe(upgradeNoteListener, UPGRADE_PATH, m);
    showConnecting();
    deck->show(1);
    deck->setVisible(true);
    relayout();
}

// May be called at any stage of a check. Each timer, box, reply and handler has its own marker,
// tested before it is released and reset afterwards, so a second call finds nothing to do.
void ConnectWindow::stopUpdateCheck()
{
    if (confirmTimer != NO_TIMER) {
        removeTimerByID(confirmTimer);
        confirmTimer = NO_TIMER;
    }
    if (upgradeStartTimer != NO_TIMER) {
        removeTimerByID(upgradeStartTimer);
        upgradeStartTimer = NO_TIMER;
    }
    if (confirmBox) {
        // Detached before closing, so that close() cannot lead back into onConfirmAnswer, which
        // may itself call this method.
        confirmBox->setListener(nullptr);
        confirmBox->close();
        confirmBox = nullptr;
    }
    if (upgradeReplyDue) {
        // A late reply would otherwise write its error into the status line after the check has
        // ended.
        getGlobalHandler()->cancel(upgradeReplyListener);
        upgradeReplyDue = false;
    }
    // Without a handler no check is on, and the deck keeps the page it shows.
    if (!upgradeHandler)
        return;
    nv::message m;
    upgradeHandler->unsubscribe(upgradeNoteListener, UPGRADE_PATH, m);
    upgradeHandler->close();
    upgradeHandler = nullptr;
    if (deck)
        deck->show(0);
}

// One note may carry several objects, each with only some of the fields. An absent field leaves
// the text on screen as it was, and an object that does not unflatten is skipped without losing
// the rest.
void ConnectWindow::onUpgradeNote(IEvent* event)
{
    const nv::message note = static_cast<IMessageEvent*>(event)->getMessage();
    const vector<nv::byte_vector> objects = note.getMessageArray(OBJECTS_KEY);
    for (uint32_t i = 0; i < objects.size(); ++i) {
        nv::message object;
        if (!object.unflatten(objects[i]))
            continue;
        if (object.hasField(CHANGE_LOG_KEY))
            upgradeText->setText(object.getString(CHANGE_LOG_KEY, string()));
        if (object.hasField(STATUS_KEY))
            status->setFieldText(1, object.getString(STATUS_KEY, string()));
        // Acts once per check: after askInstances has hidden the button, a further note with the
        // flag set does not bring it back.
        if (object.getBool(NEWER_KEY, false) && !upgradeOffered) {
            upgradeOffered = true;
            buttons->setButtonVisible(BUTTON_UPGRADE, true);
            relayout();
        }
    }
}

// Opens a round of counting. Nothing here waits: the timer decides when confirmUpgrade reads the
// count.
void ConnectWindow::askInstances()
{
    logStream << "ConnectWindow::askInstances" << endl;
    buttons->setButtonVisible(BUTTON_CANCEL, false);
    buttons->setButtonVisible(BUTTON_UPGRADE, false);
    relayout();
    upgradeAsked = true;
    answers = 0;
    // Returns without waiting for windows of other threads, so a hung program cannot block the
    // loader. Windows of this thread are called before it returns, which is why the flag and the
    // count are set first.
    SendNotifyMessageA(HWND_BROADCAST, upgradeMessage, 0, reinterpret_cast<LPARAM>(getHandle()));
    if (confirmTimer != NO_TIMER)
        removeTimerByID(confirmTimer);
    confirmTimer = addTimer(INSTANCE_WAIT_MS, confirmListener, nullptr, false);
}

void ConnectWindow::confirmUpgrade(IEvent*)
{
    // The timer has fired, so its id is forgotten before anything can try to remove it.
    confirmTimer = NO_TIMER;
    logStream << "active windows=" << answers << endl;
    if (answers == 0) {
        startUpgrade();
        return;
    }
    confirmBox = showQuestionBox(string("Confirm Upgrade"),
                                 string("To upgrade Zorvel, all Zorvel instances needs to be closed. Proceed?"),
                                 confirmAnswerListener);
}

void ConnectWindow::onConfirmAnswer(IEvent* event)
{
    // Cleared first, or stopUpdateCheck below would close the box that is just delivering this
    // answer.
    confirmBox = nullptr;
    if (static_cast<AnswerEvent*>(event)->getValue() == 0) {
        // "No" is "Cancel".
        logStream << "ConnectWindow::onCancel" << endl;
        stopUpdateCheck();
        showIdle();
        return;
    }
    // The same message as in askInstances, but with 2 instead of 0; it is sent only after the user
    // has agreed.
    SendNotifyMessageA(HWND_BROADCAST, upgradeMessage, 2, reinterpret_cast<LPARAM>(getHandle()));
    upgradeStartTimer = addTimer(INSTANCE_WAIT_MS, upgradeStartListener, nullptr, false);
}

void ConnectWindow::onUpgradeStartTimer(IEvent*)
{
    upgradeStartTimer = NO_TIMER;
    startUpgrade();
}

// Reached directly when no copy answered, otherwise through upgradeStartTimer. At most one reply
// is awaited: one still due is cancelled before the new request.
void ConnectWindow::startUpgrade()
{
    logStream << "ConnectWindow::startUpgrade" << endl;
    nv::message m;
    if (upgradeReplyDue)
        getGlobalHandler()->cancel(upgradeReplyListener);
    upgradeReplyDue = true;
    getGlobalHandler()->requestCommand(COMMAND_UPGRADE, UPGRADE_PATH, m, upgradeReplyListener, 0);
}

// Only an error changes the window. With any other status the text goes on coming from
// onUpgradeNote.
void ConnectWindow::onUpgradeReply(IEvent* event)
{
    upgradeReplyDue = false;
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    if (reply.getU32(SYS_STATUS | nv::FIELD_U32, 0) != STATUS_ERROR)
        return;
    const string text = reply.getString(SYS_ERRSTR | nv::FIELD_STRING, string("upgrade failed"));
    logStream << "ERROR: " << text << endl;
    status->setFieldText(1, string("ERROR: ") + text);
    status->setFieldColor(1, Color(255, 0, 0));
    // askInstances hid this button; after a failure the user needs it again to leave the page.
    buttons->setButtonVisible(BUTTON_CANCEL, true);
    relayout();
}
