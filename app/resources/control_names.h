// SPDX-License-Identifier: MIT
// The objectNames of the windows and their controls: the windows set them,
// and the tests and the session driver find the controls by them. Spelt
// once here, so that a misspelt name is a compile error rather than a
// control that is not found. The system tests and Windows' UI Automation
// (as AutomationId) see them too, so they never change; screen readers say
// the controls' captions and accessible names, not these.
#pragma once

namespace velkaro::ui::names {

inline constexpr const char* main_window = "Form1";
inline constexpr const char* main_parameter_label = "Label1";
inline constexpr const char* main_parameter_box = "TD";
inline constexpr const char* grade_label = "Label2";
inline constexpr const char* grade_box = "Cdj";
inline constexpr const char* result_label = "Label3";
inline constexpr const char* result_box = "Tgcz";
inline constexpr const char* query_button = "Command查询";
inline constexpr const char* exit_button = "Command退出";
inline constexpr const char* examples_button = "Command应用举例";

inline constexpr const char* examples_window = "Form应用举例";
inline constexpr const char* picture_box = "Picture1";

}  // namespace velkaro::ui::names
