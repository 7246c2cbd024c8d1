// SPDX-License-Identifier: MIT
// The application-examples table, read from assets/examples_table.tsv: the
// one source of the rows that tools/make_assets draws into the picture and
// that the examples window gives screen readers as text. Qt Core only, so
// that the asset generator shares it.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace velkaro::ui {

struct ExamplesRow {
    QString grades;    // "1、2", "3", ...
    QString examples;  // the typical applications of those grades
};

struct ExamplesTable {
    QString grades_title;    // the grade column's heading
    QString examples_title;  // the other column's heading, the table's title
    QList<ExamplesRow> rows;
};

// UTF-8 text, one line a row with a tab between the two columns, the
// headings first. Lines without a tab are passed over.
[[nodiscard]] ExamplesTable read_examples_table(QByteArrayView text);

// The table as text for a screen reader, a row a line, grade by grade:
// "1、2 级：精密量具、…".
[[nodiscard]] QString examples_description(const ExamplesTable& table);

}  // namespace velkaro::ui
