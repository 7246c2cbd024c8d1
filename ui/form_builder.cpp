// SPDX-License-Identifier: MIT
#include "ui/form_builder.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <vector>

#include "ui/list_combo_box.h"
#include "ui/picture_box.h"

namespace velkaro::ui {
namespace {

QWidget* make_control(QWidget& window, const ControlLayout& layout) {
    const QString text = QString::fromUtf8(layout.text);
    switch (layout.kind) {
        case ControlKind::text_box:
        case ControlKind::read_only_text_box: {
            auto* edit = new QLineEdit(text, &window);
            edit->setReadOnly(layout.kind == ControlKind::read_only_text_box);
            return edit;
        }
        case ControlKind::combo_box: {
            auto* combo = new ListComboBox(&window);
            combo->setEditable(true);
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
            auto* button = new QPushButton(text, &window);
            button->setAutoDefault(false);
            return button;
        }
        case ControlKind::label:
            return new QLabel(text, &window);
        case ControlKind::picture_box:
            return new PictureBox(&window);
    }
    return nullptr;
}

// The palette's Base role, rather than a style sheet: a style sheet makes
// native styles (Windows, macOS) drop a line edit's sunken frame. Child
// widgets, the combo box's edit field and list, inherit it.
void set_background(QWidget& widget, QRgb colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(colour));
    widget.setPalette(palette);
}

// The width a caption may take within its control; none for controls whose
// text is typed rather than a caption.
std::optional<int> caption_room(const ControlLayout& control) {
    constexpr int kButtonPadding = 8;  // frame and margins of a push button
    switch (control.kind) {
        case ControlKind::button:
            return control.geometry.width() - kButtonPadding;
        case ControlKind::label:
            return control.geometry.width();
        default:
            return std::nullopt;
    }
}

// The layout is fixed in pixels, so the captions are sized in pixels too:
// the largest size up to 12 px at which every caption fits its control with
// the fonts this platform has. Desktop fonts of 10 or 11 points would clip.
int caption_pixel_size(QFont font, std::span<const ControlLayout> controls) {
    constexpr int kLargest = 12;
    constexpr int kSmallest = 9;
    for (int size = kLargest; size > kSmallest; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        const bool fits = std::ranges::all_of(controls, [&metrics](const ControlLayout& control) {
            const auto room = caption_room(control);
            return !room || metrics.horizontalAdvance(QString::fromUtf8(control.text)) <= *room;
        });
        if (fits) {
            return size;
        }
    }
    return kSmallest;
}

}  // namespace

void build_window(QWidget& window, const WindowLayout& layout) {
    window.setObjectName(QString::fromUtf8(layout.name));
    window.setWindowTitle(QString::fromUtf8(layout.caption));
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    window.setFixedSize(layout.client_size);

    QFont font = window.font();
    font.setPixelSize(caption_pixel_size(font, layout.controls));
    window.setFont(font);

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
