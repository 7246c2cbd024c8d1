// SPDX-License-Identifier: MIT
#include "ui/form_builder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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

QWidget* new_control(QWidget& window, ControlKind kind, const char* utf8_text,
                     std::span<const char* const> items) {
    const QString text = QString::fromUtf8(utf8_text);
    switch (kind) {
        case ControlKind::text_box:
        case ControlKind::read_only_text_box: {
            auto* edit = new NumberLineEdit(text, &window);
            edit->setReadOnly(kind == ControlKind::read_only_text_box);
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
            for (const char* item : items) {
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
void set_background(QWidget& widget, QRgb color) {
    const QColor background = QColor::fromRgb(color);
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
    // Windows' native style fills a line edit with the palette's base only
    // where the line edit's own palette sets it; inheriting it from the
    // combo box leaves the theme's white. (setEditable(true) used to give
    // its line edit a palette of its own.)
    if (auto* combo = qobject_cast<QComboBox*>(&widget); combo != nullptr) {
        if (QLineEdit* edit = combo->lineEdit(); edit != nullptr) {
            edit->setPalette(palette);
        }
    }
}

}  // namespace

namespace detail {

void set_up_window(QWidget& window, const char* name, const char* caption, QSize client_size) {
    window.setObjectName(QString::fromUtf8(name));
    window.setWindowTitle(QString::fromUtf8(caption));
    // Without the fixed-size dialog hint Windows gives the window a sizing border, which only
    // refuses to size it.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(client_size);

    window.setFont(caption_font());
}

QWidget* make_control(QWidget& window, ControlKind kind, const char* name, const char* text,
                      QRect geometry, std::optional<QRgb> background,
                      std::span<const char* const> items) {
    QWidget* widget = new_control(window, kind, text, items);
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(geometry);
    if (background) {
        set_background(*widget, *background);
    }
    return widget;
}

void wrong_class(const char* name) {
    qFatal("build_window: %s is not of the class its member holds", name);
}

void set_buddy(QLabel& label, QWidget& buddy) {
    label.setBuddy(&buddy);
    buddy.setAccessibleName(label.text());
}

void set_focus_chain(std::vector<std::pair<int, QWidget*>> focus_chain) {
    std::ranges::sort(focus_chain, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < focus_chain.size(); ++i) {
        QWidget::setTabOrder(focus_chain[i - 1].second, focus_chain[i].second);
    }
    if (!focus_chain.empty()) {
        focus_chain.front().second->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace detail
}  // namespace velkaro::ui
