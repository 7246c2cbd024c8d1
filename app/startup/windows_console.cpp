// SPDX-License-Identifier: MIT
#include "startup/windows_console.h"

#include <windows.h>

#include <QByteArray>

#include <string>

namespace velkaro::ui::windows_console {
namespace {

// GetStdHandle gives null when the program has no such handle and INVALID_HANDLE_VALUE on failure;
// GetFileType also weeds out a value that no longer names an open file, pipe or console.
bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The handle that the text should go to, or nullptr when nobody would see it.
HANDLE output_handle(Kind kind) {
    const DWORD which = kind == Kind::error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    if (HANDLE given = GetStdHandle(which); usable(given)) {
        return given;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return nullptr;
    }
    // The console is opened by name, since the standard handle has just proved unusable. Read
    // access is needed as well: GetConsoleMode in write() demands it, and without it the console
    // would be taken for a file.
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    return usable(console) ? console : nullptr;
}

bool write(HANDLE handle, const QString& text) {
    DWORD written = 0;
    // GetConsoleMode succeeds only on a console, so it serves as the test; files and pipes get
    // UTF-8 bytes instead.
    if (DWORD mode = 0; GetConsoleMode(handle, &mode)) {
        // A console shows UTF-16 text whatever its code page.
        const std::wstring wide = text.toStdWString();
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                             nullptr) != 0;
    }
    const QByteArray bytes = text.toUtf8();
    return WriteFile(handle, bytes.constData(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) != 0;
}

}  // namespace

void tell_user(const QString& text, Kind kind) {
    if (HANDLE handle = output_handle(kind); handle != nullptr && write(handle, text)) {
        return;
    }
    // A box says in the program's language what happened; the terminal's "velkaro: " prefix
    // has no use there.
    QString shown = text.trimmed();
    if (kind == Kind::error) {
        if (shown.startsWith(QLatin1String("velkaro: "))) {
            shown.remove(0, 9);
        }
        shown = QStringLiteral("Velkaro 未能启动。Velkaro did not start.\n\n") + shown;
    }
    const std::wstring wide = shown.toStdWString();
    MessageBoxW(
        nullptr, wide.c_str(), L"Velkaro",
        MB_OK | MB_SETFOREGROUND | (kind == Kind::error ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace velkaro::ui::windows_console
