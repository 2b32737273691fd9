// reader_that_goes LINES PROGRAM [ARGUMENT...]: starts PROGRAM with its standard output on a
// Windows pipe, reads LINES lines of it, closes the pipe's read end and waits for PROGRAM to end
// by itself, as a watch on a board with no change must once its reader has gone. The board is
// a simulated one of its own, in a folder of its own. Exits 0 when PROGRAM ended in time with
// status 0, else 1, saying what happened.
//
// Run from a Linux shell under Wine, a Windows program's output is a host pipe, which tells
// nothing of its reader; here both ends are the Windows pipe a Windows parent makes.
#include "temp_dir.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Long enough for Wine to start the program, for its first lines and, once its reader has
// gone, for its end; a watch that misses its gone reader never ends.
constexpr DWORD boundMilliseconds = 5000;

std::wstring quoted(const wchar_t* argument) {
    std::wstring text = L"\"";
    for (const wchar_t* c = argument; *c != 0; ++c) {
        if (*c == L'"') {
            text += L'\\';
        }
        text += *c;
    }
    return text + L"\"";
}

// Reads from the pipe until it has seen `lines` line ends; false if the pipe ends first or
// the lines are not there by the deadline.
bool readLines(HANDLE pipe, int lines) {
    const ULONGLONG deadline = GetTickCount64() + boundMilliseconds;
    char buffer[256];
    while (lines > 0) {
        DWORD available = 0;
        if (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) == 0) {
            return false;
        }
        if (available == 0) {
            if (GetTickCount64() > deadline) {
                return false;
            }
            Sleep(5);
            continue;
        }
        DWORD got = 0;
        if (ReadFile(pipe, buffer, available < sizeof buffer ? available : sizeof buffer, &got,
                     nullptr) == 0) {
            return false;
        }
        for (DWORD i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                --lines;
            }
        }
    }
    return true;
}

int runWithReaderThatGoes(int lines, std::wstring commandLine) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (CreatePipe(&readEnd, &writeEnd, &inheritable, 0) == 0 ||
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0) == 0) {
        std::fprintf(stderr, "no pipe: error %lu\n", GetLastError());
        return 1;
    }
    HANDLE errors = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(),
                    &errors, 0, TRUE, DUPLICATE_SAME_ACCESS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = writeEnd;
    startup.hStdError = errors;
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &child);
    const DWORD startError = GetLastError();
    // Only the child may hold the write end, or the pipe would keep a writer once it ends.
    CloseHandle(writeEnd);
    if (errors != nullptr) {
        CloseHandle(errors);
    }
    if (started == 0) {
        std::fprintf(stderr, "could not start %ls: error %lu\n", commandLine.c_str(), startError);
        CloseHandle(readEnd);
        return 1;
    }
    CloseHandle(child.hThread);
    const bool readAll = readLines(readEnd, lines);
    CloseHandle(readEnd);
    int result = 0;
    if (!readAll) {
        std::fprintf(stderr, "the program wrote fewer than %d lines\n", lines);
        result = 1;
    }
    if (WaitForSingleObject(child.hProcess, boundMilliseconds) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "the program went on for %lu ms after its reader had gone\n",
                     boundMilliseconds);
        TerminateProcess(child.hProcess, 1);
        WaitForSingleObject(child.hProcess, INFINITE);
        result = 1;
    } else {
        DWORD status = 0;
        GetExitCodeProcess(child.hProcess, &status);
        if (status != 0) {
            std::fprintf(stderr, "the program ended with status %lu\n", status);
            result = 1;
        }
    }
    CloseHandle(child.hProcess);
    return result;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: reader_that_goes LINES PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const int lines = static_cast<int>(std::wcstol(argv[1], nullptr, 10));
    std::wstring commandLine = quoted(argv[2]);
    for (int i = 3; i < argc; ++i) {
        commandLine += L" " + quoted(argv[i]);
    }
    // A board of this run's own, so that runs side by side share none.
    const tarvel::testing::TempDir folder;
    SetEnvironmentVariableW(L"ZELTIX_SIM_STATE", (folder.path() / "board.state").c_str());
    return runWithReaderThatGoes(lines, commandLine);
}
