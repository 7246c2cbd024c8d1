// SPDX-License-Identifier: MIT
// Rows of table-driven tests carry their own name: it names the test case
// and is what GoogleTest prints for the row.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace velkaro::testing_support {

struct NamedRow {
    const char* name;
};

template <std::derived_from<NamedRow> Row>
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

struct RowName {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

}  // namespace velkaro::testing_support
