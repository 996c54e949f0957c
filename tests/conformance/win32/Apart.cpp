#include "../Driver.h"

#include <cstdio>
#include <windows.h>

int RunApart(const char*, const std::string& Argument)
{
    std::fflush(nullptr);
    wchar_t Program[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, Program, MAX_PATH);
    std::wstring CommandLine = L"\"" + std::wstring(Program) + L"\" " + std::wstring(Argument.begin(), Argument.end());
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Process{};
    // Each way a row can end without its own status says so, since the
    // row itself printed nothing.
    if (!CreateProcessW(Program, CommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Start, &Process)) {
        std::fprintf(stderr, "%s could not start: CreateProcess failed with error %lu\n", Argument.c_str(),
                     GetLastError());
        return 127;
    }
    DWORD Status = 127;
    const DWORD Waited = WaitForSingleObject(Process.hProcess, 120000);
    if (Waited == WAIT_OBJECT_0) {
        if (!GetExitCodeProcess(Process.hProcess, &Status))
            std::fprintf(stderr, "%s ended, but its status could not be read: error %lu\n", Argument.c_str(),
                         GetLastError());
    } else {
        if (Waited == WAIT_TIMEOUT)
            std::fprintf(stderr, "%s did not end within 120 s and is stopped\n", Argument.c_str());
        else
            std::fprintf(stderr, "%s could not be waited for: error %lu\n", Argument.c_str(), GetLastError());
        TerminateProcess(Process.hProcess, 124);
        Status = 124;
    }
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
    return static_cast<int>(Status);
}
