// SPDX-License-Identifier: MIT
// Prints, as Windows sees them, in device pixels:
//   window_rects                 the whole rectangle of each visible top-level window titled
//                                "Velkaro", frame included, and the work area of the monitor it
//                                is on, one window a line: "x y width height work_x work_y
//                                work_width work_height";
//   window_rects control TITLE ID
//                                the rectangle on the screen of the control with the ID (IDOK 1,
//                                IDCANCEL 2, ...) in the first visible dialog box whose title
//                                starts with TITLE: "x y width height"; fails, naming both, when
//                                there is none.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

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

struct ControlSearch {
    std::string title;
    int id;
    HWND found;
};

BOOL CALLBACK find_control(HWND hwnd, LPARAM search_address) {
    auto& search = *reinterpret_cast<ControlSearch*>(search_address);
    // In the system's code page: the titles looked for are ASCII.
    char title[256];
    char window_class[16];
    if (IsWindowVisible(hwnd) == FALSE || GetClassNameA(hwnd, window_class, 16) == 0 ||
        std::strcmp(window_class, "#32770") != 0 || GetWindowTextA(hwnd, title, 256) == 0 ||
        std::string(title).rfind(search.title, 0) != 0) {
        return TRUE;
    }
    HWND control = GetDlgItem(hwnd, search.id);
    if (control == nullptr || IsWindowVisible(control) == FALSE) {
        return TRUE;
    }
    search.found = control;
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    // In device pixels, as the program, which is per-monitor aware, lays itself out.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc == 4 && std::strcmp(argv[1], "control") == 0) {
        ControlSearch search{argv[2], std::atoi(argv[3]), nullptr};
        EnumWindows(find_control, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr) {
            std::fprintf(stderr, "FAIL: no control %s in a dialog box titled %s...\n", argv[3],
                         argv[2]);
            return 1;
        }
        RECT rect;
        GetWindowRect(search.found, &rect);
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top);
        return 0;
    }
    EnumWindows(print_window, 0);
    return 0;
}
