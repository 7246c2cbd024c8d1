// SPDX-License-Identifier: MIT
// Prints, as Windows sees them, the whole rectangle of each visible top-level window titled
// "Velkaro", frame included, and the work area of the monitor it is on, in device pixels, one
// window a line: "x y width height work_x work_y work_width work_height".
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

BOOL CALLBACK print_window(HWND hwnd, LPARAM) {
    wchar_t title[32];
    if (IsWindowVisible(hwnd) == FALSE || GetWindowTextW(hwnd, title, 32) == 0 ||
        std::wcscmp(title, L"Velkaro") != 0) {
        return TRUE;
    }
    RECT rect;
    GetWindowRect(hwnd, &rect);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, work.left, work.top, work.right - work.left,
                work.bottom - work.top);
    return TRUE;
}

}  // namespace

int main() {
    // In device pixels, as the program, which is per-monitor aware, lays itself out.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    EnumWindows(print_window, 0);
    return 0;
}
