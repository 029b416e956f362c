#include "app/files/window_transfer_host.h"

#include <windows.h>

#include "api/connection/ihandler.h"
#include "api/container/session_services.h"
#include "app/login/error_description.h"
#include "foundation/vector.h"
#include "kwt/timer/timer_manager.h"

namespace {

// The hosts whose job runs now; each keeps itself until its job ends.
vector<WindowTransferHost*>& runningHosts()
{
    static vector<WindowTransferHost*> hosts;
    return hosts;
}

void forget(WindowTransferHost* host)
{
    vector<WindowTransferHost*>& hosts = runningHosts();
    for (uint32_t i = 0; i < hosts.size(); ++i)
        if (hosts[i] == host) {
            hosts.erase(hosts.begin() + i);
            return;
        }
}

} // namespace

uint32_t WindowTransferHost::runningCount() { return runningHosts().size(); }

void WindowTransferHost::connectionLost()
{
    // A job that ends takes its host off the list; the copy keeps the walk
    // steady, and each host is looked up again before it is told.
    vector<WindowTransferHost*> hosts = runningHosts();
    for (uint32_t i = 0; i < hosts.size(); ++i) {
        vector<WindowTransferHost*>& now = runningHosts();
        bool stillRunning = false;
        for (uint32_t j = 0; j < now.size(); ++j)
            stillRunning = stillRunning || now[j] == hosts[i];
        if (!stillRunning)
            continue;
        Reference<WindowTransferHost> keep(hosts[i]);
        Reference<TransferJob> running(keep->job);
        if (running)
            running->connectionLost();
    }
}

WindowTransferHost::WindowTransferHost() : timer(0)
{
    timerListener = createListener<WindowTransferHost>(this, &WindowTransferHost::onTimer);
    cancelListener = createListener<WindowTransferHost>(this, &WindowTransferHost::onCancel);
}

WindowTransferHost::~WindowTransferHost()
{
    stopProgressTimer();
    closeProgressBox();
}

bool WindowTransferHost::run(TransferJob* j)
{
    if (job || !j)
        return false;
    job = j;
    self = this;
    runningHosts().add(this);
    Reference<WindowTransferHost> keep(this);
    Reference<TransferJob> running(j);
    running->start();
    if (job && !job->isRunning()) {
        // A job with nothing to do never starts, so it never ends either.
        forget(this);
        job = nullptr;
        self = nullptr;
        return false;
    }
    return true;
}

uint32_t WindowTransferHost::nowMs() { return GetTickCount(); }

void WindowTransferHost::startProgressTimer(uint32_t ms)
{
    stopProgressTimer();
    timer = addTimer(ms, timerListener, nullptr, false);
}

void WindowTransferHost::stopProgressTimer()
{
    if (timer)
        removeTimerByID(timer);
    timer = 0;
}

void WindowTransferHost::onTimer(IEvent*)
{
    timer = 0;
    Reference<TransferJob> running(job);
    if (running)
        running->onProgressTimer();
}

void WindowTransferHost::showProgressBox(const char* title, const string& text)
{
    closeProgressBox();
    box = ::showProgressBox(string(title), text, cancelListener);
}

void WindowTransferHost::updateProgressBox(const string& text)
{
    if (box)
        box->setText(text);
}

void WindowTransferHost::closeProgressBox()
{
    Reference<IBox> open(box);
    box = nullptr;
    if (open)
        open->close();
}

void WindowTransferHost::onCancel(IEvent*)
{
    // The box closed itself with its answer.
    box = nullptr;
    Reference<TransferJob> running(job);
    if (running)
        running->cancel();
}

void WindowTransferHost::showError(const string& text, const nv::message& reply)
{
    // A failure found on this side, or a device that broke the protocol,
    // has no error reply to describe: the job's text alone says it.
    if (isError(reply, nullptr, nullptr))
        ::showError(text, reply);
    else
        showErrorBox(text);
}

void WindowTransferHost::transferEnded()
{
    // The job holds itself through its own call and goes when that returns;
    // this host goes when this call does.
    Reference<WindowTransferHost> keep(this);
    stopProgressTimer();
    if (job)
        forget(this);
    job = nullptr;
    self = nullptr;
}
