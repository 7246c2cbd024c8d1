// SPDX-License-Identifier: MIT
#include "startup/fontconfig_preload.h"

#ifdef VELKARO_UNIX_DESKTOP
#include <fontconfig/fontconfig.h>
#include <sched.h>
#endif

#include <system_error>

namespace velkaro::ui {

FontconfigPreload::FontconfigPreload() {
#ifdef VELKARO_UNIX_DESKTOP
    // On one core the two would take turns, and the thread costs a little.
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0 || CPU_COUNT(&cpus) < 2) {
        return;
    }
    try {
        loader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt sets fontconfig up itself, as it would anyway.
    }
#endif
}

}  // namespace velkaro::ui
