/*
 * Runs this executable again with one argument, waits up to two minutes for it and hands back its
 * exit code.
 */
#include "../Driver.h"

#include <cstdio>
#include <windows.h>

int RunApart(const char*, const std::string& Argument)
{
    std::fflush(nullptr);
    wchar_t Program[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, Program, MAX_PATH);
    // The quotes keep a program path with spaces as one argument.
    std::wstring CommandLine = L"\"" + std::wstring(Program) + L"\" " + std::wstring(Argument.begin(), Argument.end());
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    PROCESS_INFORMATION Process{};
    // CreateProcessW may write into its command line, so it needs the string's own mutable buffer.
    if (!CreateProcessW(Program, CommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Start, &Process))
        return 127;
    DWORD Status = 127;
    if (WaitForSingleObject(Process.hProcess, 120000) == WAIT_OBJECT_0)
        GetExitCodeProcess(Process.hProcess, &Status);
    else
        TerminateProcess(Process.hProcess, 124);
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
    return static_cast<int>(Status);
}
