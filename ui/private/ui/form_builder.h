// SPDX-License-Identifier: MIT
// The windows have a fixed layout given as data: each control's name, kind,
// text, position and tab order. This builds a window's controls from it and
// hands them back as a struct of typed pointers, one member per control, so
// that no code finds a control by its name.
#pragma once

#include <QLabel>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QWidget>

#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ui/enter_push_button.h"
#include "ui/list_combo_box.h"
#include "ui/number_line_edit.h"
#include "ui/picture_box.h"

namespace velkaro::ui {

enum class ControlKind {
    text_box,            // a NumberLineEdit
    read_only_text_box,  // a NumberLineEdit
    combo_box,           // a ListComboBox: editable text with a fixed drop-down list
    button,              // an EnterPushButton
    label,               // a QLabel
    picture_box,         // a PictureBox
};

// A member of a window's struct of controls (`Controls`, all of whose
// members are pointers to controls), of the class one kind of control is.
template <typename Controls>
using ControlMember =
    std::variant<std::monostate, NumberLineEdit * Controls::*, ListComboBox * Controls::*,
                 EnterPushButton * Controls::*, QLabel * Controls::*, PictureBox * Controls::*>;

template <typename Controls>
struct ControlLayout {
    ControlMember<Controls> member;  // where build_window() hands the control back
    const char* name;                // objectName, UTF-8, from ui/control_names.h
    ControlKind kind;
    const char* text;  // initial text or caption, UTF-8
    QRect geometry;    // within the client area, in logical pixels
    int tab_index;     // focus order among the controls that take focus
    std::optional<QRgb> background = std::nullopt;
    std::span<const char* const> items = {};  // combo box list
    ControlMember<Controls> buddy = {};       // label: the control it names
};

namespace detail {

// Not constexpr: reaching one while a layout is checked stops the compiler,
// which names the function.
void row_kind_does_not_match_its_member();
void two_rows_fill_one_member();
void some_member_is_filled_by_no_row();
void buddy_given_to_a_control_that_is_no_label();

template <typename Controls>
consteval bool member_holds(const ControlMember<Controls>& member, ControlKind kind) {
    switch (kind) {
        case ControlKind::text_box:
        case ControlKind::read_only_text_box:
            return std::holds_alternative<NumberLineEdit * Controls::*>(member);
        case ControlKind::combo_box:
            return std::holds_alternative<ListComboBox * Controls::*>(member);
        case ControlKind::button:
            return std::holds_alternative<EnterPushButton * Controls::*>(member);
        case ControlKind::label:
            return std::holds_alternative<QLabel * Controls::*>(member);
        case ControlKind::picture_box:
            return std::holds_alternative<PictureBox * Controls::*>(member);
    }
    return false;
}

// The parts that do not depend on the struct of controls.
void set_up_window(QWidget& window, const char* name, const char* caption, QSize client_size);
QWidget* make_control(QWidget& window, ControlKind kind, const char* name, const char* text,
                      QRect geometry, std::optional<QRgb> background,
                      std::span<const char* const> items);
[[noreturn]] void wrong_class(const char* name);
void set_buddy(QLabel& label, QWidget& buddy);
void set_focus_chain(std::vector<std::pair<int, QWidget*>> focus_chain);

}  // namespace detail

template <typename Controls>
struct WindowLayout {
    // Checked when compiled: each row fills its own member with the class its
    // kind makes, and every member of `Controls` is filled.
    consteval WindowLayout(const char* window_name, const char* window_caption, QSize size,
                           std::span<const ControlLayout<Controls>> rows)
        : name(window_name), caption(window_caption), client_size(size), controls(rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!detail::member_holds(rows[i].member, rows[i].kind)) {
                detail::row_kind_does_not_match_its_member();
            }
            if (rows[i].buddy.index() != 0 && rows[i].kind != ControlKind::label) {
                detail::buddy_given_to_a_control_that_is_no_label();
            }
            for (std::size_t j = 0; j < i; ++j) {
                if (rows[j].member == rows[i].member) {
                    detail::two_rows_fill_one_member();
                }
            }
        }
        // Every member is a pointer and no two rows fill the same one.
        if (sizeof(Controls) != rows.size() * sizeof(QWidget*)) {
            detail::some_member_is_filled_by_no_row();
        }
    }

    const char* name;
    const char* caption;
    QSize client_size;
    std::span<const ControlLayout<Controls>> controls;
};

// Makes `window` a fixed-size top-level window with minimize and close
// buttons only, creates its controls and returns them.
template <typename Controls>
Controls build_window(QWidget& window, const WindowLayout<Controls>& layout) {
    static_assert(std::is_aggregate_v<Controls>);
    detail::set_up_window(window, layout.name, layout.caption, layout.client_size);
    Controls controls{};
    const auto widget_of = [&controls](const ControlMember<Controls>& member) {
        return std::visit(
            [&controls]<typename Member>(Member pointer) -> QWidget* {
                if constexpr (std::is_same_v<Member, std::monostate>) {
                    return nullptr;
                } else {
                    return controls.*pointer;
                }
            },
            member);
    };
    std::vector<std::pair<int, QWidget*>> focus_chain;
    for (const ControlLayout<Controls>& row : layout.controls) {
        QWidget* widget = detail::make_control(window, row.kind, row.name, row.text, row.geometry,
                                               row.background, row.items);
        std::visit(
            [&]<typename Member>(Member pointer) {
                if constexpr (!std::is_same_v<Member, std::monostate>) {
                    using Widget =
                        std::remove_pointer_t<std::remove_reference_t<decltype(controls.*pointer)>>;
                    controls.*pointer = qobject_cast<Widget*>(widget);
                    if (controls.*pointer == nullptr) {
                        detail::wrong_class(row.name);
                    }
                }
            },
            row.member);
        if (widget->focusPolicy() != Qt::NoFocus) {
            focus_chain.emplace_back(row.tab_index, widget);
        }
    }
    // Buddies are set once every control exists.
    for (const ControlLayout<Controls>& row : layout.controls) {
        if (QWidget* buddy = widget_of(row.buddy)) {
            detail::set_buddy(*(controls.*std::get<QLabel * Controls::*>(row.member)), *buddy);
        }
    }
    detail::set_focus_chain(std::move(focus_chain));
    return controls;
}

}  // namespace velkaro::ui
