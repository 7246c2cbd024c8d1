// SPDX-License-Identifier: MIT
#include "ui/form_builder.h"

#include <QComboBox>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <vector>

#include "ui/caption_font.h"
#include "ui/enter_push_button.h"
#include "ui/list_combo_box.h"
#include "ui/number_line_edit.h"
#include "ui/picture_box.h"

namespace velkaro::ui {
namespace {

QWidget* make_control(QWidget& window, const ControlLayout& layout) {
    const QString text = QString::fromUtf8(layout.text);
    switch (layout.kind) {
        case ControlKind::text_box:
        case ControlKind::read_only_text_box: {
            auto* edit = new NumberLineEdit(text, &window);
            edit->setReadOnly(layout.kind == ControlKind::read_only_text_box);
            return edit;
        }
        case ControlKind::combo_box: {
            auto* combo = new ListComboBox(&window);
            // A line edit of its own rather than setEditable(true), which
            // also builds the drop-down list at once; this way it is built
            // when first opened.
            combo->setLineEdit(new NumberLineEdit(QString(), combo));
            // The list is fixed: Enter must not add what was typed, and no
            // completion may change it.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            for (const char* item : layout.items) {
                combo->addItem(QString::fromUtf8(item));
            }
            // Select the matching entry, so that the arrow keys step on from it.
            if (const int index = combo->findText(text); index >= 0) {
                combo->setCurrentIndex(index);
            } else {
                combo->setEditText(text);
            }
            return combo;
        }
        case ControlKind::button: {
            return new EnterPushButton(text, &window);
        }
        case ControlKind::label:
            return new QLabel(text, &window);
        case ControlKind::picture_box:
            return new PictureBox(&window);
    }
    return nullptr;
}

// The boxes' background colours are part of the design, so their text
// colours are fixed with them rather than taken from the colour scheme: a
// dark scheme's light text would be unreadable on them. Every state is
// set, selected text and the drop-down list's highlighted row included.
// The palette rather than a style sheet: a style sheet makes native styles
// (Windows, macOS) drop a line edit's sunken frame. Child widgets, the
// combo box's edit field and list, inherit it.
void set_background(QWidget& widget, QRgb colour) {
    const QColor background = QColor::fromRgb(colour);
    const QColor text = Qt::black;
    const QColor disabled_text = QColor::fromRgb(qRgb(48, 48, 48));
    const QColor highlight = QColor::fromRgb(qRgb(0, 0, 128));
    const QColor highlighted_text = Qt::white;
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool enabled = group != QPalette::Disabled;
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, enabled ? text : disabled_text);
        palette.setColor(group, QPalette::PlaceholderText, disabled_text);
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText, highlighted_text);
    }
    widget.setPalette(palette);
}

}  // namespace

void build_window(QWidget& window, const WindowLayout& layout) {
    window.setObjectName(QString::fromUtf8(layout.name));
    window.setWindowTitle(QString::fromUtf8(layout.caption));
    // Without the fixed-size dialog hint Windows gives the window a sizing border, which only
    // refuses to size it.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(layout.client_size);

    window.setFont(caption_font());

    std::vector<std::pair<int, QWidget*>> focus_chain;
    for (const ControlLayout& control_layout : layout.controls) {
        QWidget* widget = make_control(window, control_layout);
        widget->setObjectName(QString::fromUtf8(control_layout.name));
        widget->setGeometry(control_layout.geometry);
        if (control_layout.background) {
            set_background(*widget, *control_layout.background);
        }
        if (widget->focusPolicy() != Qt::NoFocus) {
            focus_chain.emplace_back(control_layout.tab_index, widget);
        }
    }
    // Buddies are resolved once every control exists.
    for (const ControlLayout& control_layout : layout.controls) {
        if (control_layout.buddy == nullptr) {
            continue;
        }
        auto& label = control<QLabel>(window, control_layout.name);
        auto& buddy = control<QWidget>(window, control_layout.buddy);
        label.setBuddy(&buddy);
        buddy.setAccessibleName(label.text());
    }
    std::ranges::sort(focus_chain, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < focus_chain.size(); ++i) {
        QWidget::setTabOrder(focus_chain[i - 1].second, focus_chain[i].second);
    }
    if (!focus_chain.empty()) {
        focus_chain.front().second->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace velkaro::ui
