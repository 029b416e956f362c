#pragma once
// The program's side of a transfer: the tick count, a one-shot toolkit timer
// for the progress box, the box itself (its cancel button cancels the job)
// and the error boxes. It keeps its job alive from `run` to the job's end.
#include "app/files/transfer_job.h"
#include "kwt/box/box.h"

class WindowTransferHost : public ITransferHost, public virtual IBase {
public:
    WindowTransferHost();
    ~WindowTransferHost() override;

    // Starts the job, which must have been made with this host; answers
    // false when a job is already running here. The host keeps itself and
    // the job until the job ends, so the caller may let both go.
    bool run(TransferJob* job);
    bool isRunning() const { return job.get() != nullptr; }
    // The hosts of the process whose job runs now.
    static uint32_t runningCount();
    // The session's connection is gone: every running job ends at once,
    // with its progress box. Call it before the looper and its handlers go.
    static void connectionLost();
    // The open progress box, null when none.
    IBox* progressBox() const { return box; }

    uint32_t nowMs() override;
    void startProgressTimer(uint32_t ms) override;
    void stopProgressTimer() override;
    void showProgressBox(const char* title, const string& text) override;
    void updateProgressBox(const string& text) override;
    void closeProgressBox() override;
    void showError(const string& text, const nv::message& reply) override;
    void transferEnded() override;

private:
    void onTimer(IEvent* event);
    void onCancel(IEvent* event);

    Reference<TransferJob> job;
    Reference<WindowTransferHost> self;
    Reference<IBox> box;
    Reference<EventListener> timerListener;
    Reference<EventListener> cancelListener;
    unsigned int timer;
};
