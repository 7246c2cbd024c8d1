// SPDX-License-Identifier: MIT
#include "resources/examples_table.h"

#include <QStringList>

namespace velkaro::ui {

// Turns tab-separated text into two headings and a list of rows, and turns such rows back into
// lines of plain text.
ExamplesTable read_examples_table(QByteArrayView text) {
    ExamplesTable table;
    bool headings = true;
    const QString lines = QString::fromUtf8(text);
    for (const QStringView line : QStringView(lines).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        const qsizetype tab = trimmed.indexOf(u'\t');
        // Trimming takes tabs off the ends as well, so a line with one column empty, such as "3"
        // and a tab, has none left and is passed over.
        if (tab < 0) {
            continue;
        }
        const QString first = trimmed.left(tab).trimmed().toString();
        // Only the first tab splits the line; a later one stays inside this text.
        const QString second = trimmed.mid(tab + 1).trimmed().toString();
        if (headings) {
            table.grades_title = first;
            table.examples_title = second;
            headings = false;
        } else {
            table.rows.append({first, second});
        }
    }
    return table;
}

QString examples_description(const ExamplesTable& table) {
    QStringList lines;
    for (const ExamplesRow& row : table.rows) {
        lines.append(row.grades + QStringLiteral(" 级：") + row.examples);
    }
    return lines.join(u'\n');
}

}  // namespace velkaro::ui
