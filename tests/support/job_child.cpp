/*
 * Runs a child program inside a job object with its output caught in a file, and takes both down
 * together. The constructor opens the log, starts the child suspended, puts it in the job and lets
 * it run; the later methods work on the two handles it kept. Both handles stay null when the log
 * cannot be opened, so the methods that use a handle test it first.
 */
#include "tests/support/job_child.h"

#include <vector>

#include "tests/support/whole_file.h"

HANDLE createKillOnCloseJob()
{
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

LoggedChild::LoggedChild(const std::string& commandLine, const std::string& log, const std::string& folder)
    : logPath(log)
{
    // TRUE makes the handle inheritable, which the handle list below requires of its entries.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(logPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return;
    // The log file is the one handle the child inherits: not this
    // program's own output, which may be CTest's pipe.
    SIZE_T size = 0;
    // With no list given, this call only reports the size needed; the second call below sets up a
    // buffer of that size.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributes(size);
    LPPROC_THREAD_ATTRIBUTE_LIST list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    // The attribute list keeps a pointer to this array, so the array must live until the list is
    // deleted.
    HANDLE handed[1] = {out};
    InitializeProcThreadAttributeList(list, 1, 0, &size);
    UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed, sizeof handed, nullptr, nullptr);
    STARTUPINFOEXA si = {};
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    si.StartupInfo.hStdInput = nullptr;
    si.StartupInfo.hStdOutput = out;
    si.StartupInfo.hStdError = out;
    si.lpAttributeList = list;
    job = createKillOnCloseJob();
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    PROCESS_INFORMATION pi = {};
    // Suspended until it is in the job, so nothing it starts escapes it.
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT | CREATE_SUSPENDED,
                       nullptr, folder.empty() ? nullptr : folder.c_str(), &si.StartupInfo, &pi)) {
        AssignProcessToJobObject(job, pi.hProcess);
        ResumeThread(pi.hThread);
        CloseHandle(pi.hThread);
        process = pi.hProcess;
    }
    DeleteProcThreadAttributeList(list);
    CloseHandle(out);
}

LoggedChild::~LoggedChild()
{
    // The order matters: the log can be deleted only once the child has let go of it, hence kill,
    // wait, delete. The wait is bounded at ten seconds.
    if (job) {
        TerminateJobObject(job, 99);
        CloseHandle(job);
    }
    if (process) {
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
    DeleteFileA(logPath.c_str());
}

bool LoggedChild::waitEnded(DWORD ms) const { return process && WaitForSingleObject(process, ms) == WAIT_OBJECT_0; }

void LoggedChild::end(UINT code)
{
    if (job)
        TerminateJobObject(job, code);
    if (process)
        WaitForSingleObject(process, 10000);
}

DWORD LoggedChild::exitCode() const
{
    // Also the answer when no child was started.
    DWORD code = STILL_ACTIVE;
    if (process)
        GetExitCodeProcess(process, &code);
    return code;
}

std::string LoggedChild::output() const { return wholeFile(logPath); }
