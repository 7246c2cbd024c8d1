// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>
#include <string>

namespace velkaro::ui {

// An environment variable's value as start-up reads it before Qt exists: empty where unset.
inline std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace velkaro::ui
