// SPDX-License-Identifier: MIT
// The memory that this process holds in RAM, for the soak tests: its resident set on Linux, its
// working set on Windows.
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <QByteArray>
#include <QFile>
#include <QList>

#include <unistd.h>
#endif

namespace velkaro::testing_support {

// In bytes, or -1 if it cannot be read.
inline qint64 resident_bytes() {
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        return -1;
    }
    return static_cast<qint64>(counters.WorkingSetSize);
#else
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
#endif
}

}  // namespace velkaro::testing_support
