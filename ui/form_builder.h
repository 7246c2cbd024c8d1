// SPDX-License-Identifier: MIT
// The windows have a fixed layout given as data: each control's name, kind,
// text, position and tab order. This builds a window's controls from it.
#pragma once

#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>
#include <span>

namespace velkaro::ui {

enum class ControlKind {
    text_box,
    read_only_text_box,
    combo_box,  // editable text with a fixed drop-down list
    button,
    label,
    picture_box,
};

struct ControlLayout {
    const char* name;  // objectName, UTF-8
    ControlKind kind;
    const char* text;  // initial text or caption, UTF-8
    QRect geometry;    // within the client area, in logical pixels
    int tab_index;     // focus order among the controls that take focus
    std::optional<QRgb> background = std::nullopt;
    std::span<const char* const> items = {};  // combo box list
    const char* buddy = nullptr;              // label: the control it names
};

struct WindowLayout {
    const char* name;
    const char* caption;
    QSize client_size;
    std::span<const ControlLayout> controls;
};

// Makes `window` a fixed-size top-level window with minimize and close
// buttons only, and creates its controls.
void build_window(QWidget& window, const WindowLayout& layout);

// The control named `name`, which the window's layout table creates.
template <typename Widget>
Widget& control(QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT_X(widget != nullptr, "control", name);
    return *widget;
}

}  // namespace velkaro::ui
