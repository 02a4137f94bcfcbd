// Small programs of the emulator's own, so that a scenario can start a
// program that ends by itself or that asks the person something:
//
//   install \Windows\quit.exe scenario-exit    start \Windows\quit.exe 3 500
//       sleeps 500 ms, then exits with code 3
//   install \Windows\ask.exe scenario-ask      start \Windows\ask.exe Save the notes?
//       asks in a Yes/No message box and exits with the answer (IDYES 6, IDNO 7)
#include <cwchar>
#include <string>

#include "emulator/Scenario.h"

namespace emu {

namespace {

int ExitProgram(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    // Decimal, as the device's C library reads a number: "010" is ten.
    wchar_t* rest = nullptr;
    long code = std::wcstol(commandLine, &rest, 10);
    long delayMs = std::wcstol(rest, nullptr, 10);
    if (delayMs > 0) Sleep(static_cast<DWORD>(delayMs));
    return static_cast<int>(code);
}

int AskProgram(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    const wchar_t* question = commandLine[0] != 0 ? commandLine : L"Continue?";
    return MessageBoxW(nullptr, question, L"Question", MB_YESNO | MB_ICONQUESTION);
}

}  // namespace

void RegisterScenarioPrograms() {
    sim::Device::RegisterProgram(L"scenario-exit", &ExitProgram);
    sim::Device::RegisterProgram(L"scenario-ask", &AskProgram);
}

}  // namespace emu
