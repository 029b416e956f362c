/*
 * Carries the bookkeeping shared by transfer jobs. A job calls begin, sends with request, takes
 * each answer with takeReply, reports through progressed and closes with finish. `running` gates
 * the timer, the replies and the end, while `waiting` remembers the listener whose request must be
 * cancelled if the job stops first.
 */
#include "app/files/transfer_job.h"

#include "api/connection/message_event.h"
#include "foundation/message_fields.h"

const uint32_t* TransferJob::path()
{
    // NO_HANDLER ends the path.
    static const uint32_t files[3] = {2, 2, IHandler::NO_HANDLER};
    return files;
}

TransferJob::TransferJob(IHandler* h, ITransferHost* t, const char* v, const char* title)
    : handler(h), host(t), running(false), transfer(NO_TRANSFER), total(0), done(0), replyMs(30000), verb(v),
      boxTitle(title), waiting(nullptr), boxShown(false)
{
}

TransferJob::~TransferJob() { dropPending(); }

bool TransferJob::begin()
{
    if (running)
        return false;
    running = true;
    done = 0;
    rate.restart(host->nowMs());
    host->startProgressTimer(PROGRESS_BOX_DELAY_MS);
    return true;
}

string TransferJob::progressText() const
{
    return transferProgressText(verb, currentName(), done, total, rate.bytesPerSecond());
}

void TransferJob::onProgressTimer()
{
    // A timer that fires after the end, or a second time, opens nothing.
    if (!running || boxShown)
        return;
    boxShown = true;
    host->showProgressBox(boxTitle, progressText());
}

void TransferJob::request(uint32_t command, nv::message& message, EventListener* listener)
{
    waiting = listener;
    handler->requestCommand(command, path(), message, listener, replyMs);
}

bool TransferJob::takeReply(IEvent* event, nv::message& reply)
{
    // Cleared even when the job has ended: this request is answered and must not be cancelled
    // later.
    waiting = nullptr;
    if (!running)
        return false;
    reply = static_cast<IMessageEvent*>(event)->getMessage();
    return true;
}

void TransferJob::progressed()
{
    rate.sample(host->nowMs(), done);
    if (boxShown)
        host->updateProgressBox(progressText());
}

void TransferJob::abandon()
{
    // Resetting `transfer` below makes a second call send nothing.
    if (transfer == NO_TRANSFER)
        return;
    nv::message abandonIt;
    abandonIt.setU32(nv::FIELD_U32 | STD_ID, transfer);
    handler->sendCommand(CMD_ABANDON, path(), abandonIt);
    transfer = NO_TRANSFER;
}

void TransferJob::dropPending()
{
    if (waiting)
        handler->cancel(waiting);
    waiting = nullptr;
}

bool TransferJob::finish()
{
    if (!running)
        return false;
    // Cleared before the host is called, so a nested finish answers false and transferEnded is
    // reported once. That call comes last, when the job's state is settled.
    running = false;
    host->stopProgressTimer();
    if (boxShown)
        host->closeProgressBox();
    boxShown = false;
    dropPending();
    host->transferEnded();
    return true;
}
