// SPDX-License-Identifier: MIT
#include "widgets/box_palette.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

namespace velkaro::ui {

// The palette rather than a style sheet: a style sheet makes native styles (Windows, macOS) drop
// a line edit's sunken frame. Child widgets, the combo box's list among them, inherit it.
void set_box_palette(QWidget& box, const QColor& background) {
    const QColor text = Qt::black;
    const QColor disabled_text = QColor::fromRgb(qRgb(48, 48, 48));
    const QColor highlight = QColor::fromRgb(qRgb(0, 0, 128));
    const QColor highlighted_text = Qt::white;
    QPalette palette = box.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool enabled = group != QPalette::Disabled;
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, enabled ? text : disabled_text);
        palette.setColor(group, QPalette::PlaceholderText, disabled_text);
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText, highlighted_text);
    }
    box.setPalette(palette);
    // Windows' native style fills a line edit with the palette's base only where the line
    // edit's own palette sets it; inherited from the combo box it stays the theme's white.
    if (auto* combo = qobject_cast<QComboBox*>(&box); combo != nullptr) {
        if (QLineEdit* edit = combo->lineEdit(); edit != nullptr) {
            edit->setPalette(palette);
        }
    }
}

}  // namespace velkaro::ui
