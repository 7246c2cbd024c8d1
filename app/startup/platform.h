// SPDX-License-Identifier: MIT
// Which window system the program talks to, decided before the
// QApplication exists.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkaro::ui {

enum class Reach { reachable, unreachable, malformed };

// What the session offers. The probes connect to the server and are asked
// only when the choice depends on them.
struct Session {
    // -platform or QT_QPA_PLATFORM as the user gave it, empty when neither:
    // "name", "name:options", or a list of these separated by ';' that is
    // tried in turn.
    std::string platform_request;
    std::string display;          // X display name, empty when unset
    std::string wayland_display;  // Wayland socket name, empty when unset
    std::function<std::vector<std::string>()> platform_plugins;  // asked for a request only
    std::function<Reach()> reach_x;
    std::function<Reach()> reach_wayland;
    // Whether the compositor scales up what the X server draws (XWayland with fewer pixels than
    // the outputs have, as GNOME's fractional scaling gives). Asked only where X answers and a
    // Wayland display is set; unset where this build keeps X11 all the same.
    std::function<bool()> x_scaled_up;
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The current modes of the outputs of the Wayland compositor at `socket_name` (a path, or a
// name in XDG_RUNTIME_DIR), as it tells them within 2 seconds; none where it does not answer.
[[nodiscard]] std::vector<PixelSize> wayland_output_modes(const std::string& socket_name);

// Whether an X screen of `x_screen` pixels shows the compositor's outputs, whose current modes
// are `outputs`, with fewer pixels than they have: then every X window is scaled up.
[[nodiscard]] bool fewer_x_pixels(PixelSize x_screen, const std::vector<PixelSize>& outputs);

// The scale a compositor shows its outputs at: an output's current mode over its size in logical
// pixels, `modes` and `logical` in the same order; 0 where they are not told for each output or
// the outputs' scales differ.
[[nodiscard]] double output_scale(const std::vector<PixelSize>& modes,
                                  const std::vector<PixelSize>& logical);

// The compositor's output_scale, its outputs told within 2 seconds (the modes through wl_output,
// the logical sizes through xdg-output); 0 where it does not tell them.
[[nodiscard]] double wayland_output_scale(const std::string& socket_name);

struct PlatformChoice {
    std::string platform;  // the Qt platform plugin to load; empty: Qt's own choice
    std::string problem;   // set when the program cannot start: why, in one line
};

// The user's choice always wins, where this build has a plugin for one of the
// platforms it names. Otherwise X, where a server answers: there the windows
// keep their hints and placement (under XWayland too), but where the
// compositor would scale X's pixels up. Native Wayland there, and where no X
// server answers.
[[nodiscard]] PlatformChoice choose_platform(const Session& session);

// The names of the platform plugins Qt would find, in lower case: in
// QT_QPA_PLATFORM_PLUGIN_PATH, the "platforms" folders of QT_PLUGIN_PATH and
// of Qt's plugin folder and beside the program, and built in.
[[nodiscard]] std::vector<std::string> platform_plugins();

// Reads the session from the environment and sets QT_QPA_PLATFORM to the
// choice. `platform_argument` and `display_argument` are the -platform and
// -display given on the command line, if any. When the program cannot start
// (no display, an unknown platform), tell_problem() says why.
class PlatformSetup {
  public:
    PlatformSetup(const std::optional<std::string>& platform_argument,
                  const std::string& display_argument);

    [[nodiscard]] bool display_found() const { return problem_.empty(); }

    // Prints why the program cannot start, in one line on standard error.
    void tell_problem() const;

    // Closes the X connection the choice was made with; call once the
    // QApplication exists. Until then it stays open: an X server whose last
    // client leaves resets itself, and would refuse Qt's connection meanwhile.
    void release() { probe_connection_.reset(); }

    // The compositor's scale (wayland_output_scale), where the program runs natively on Wayland
    // with a Qt that can draw at fractional scales; 0 elsewhere.
    [[nodiscard]] double wayland_scale() const { return wayland_scale_; }

  private:
    std::string problem_;
    double wayland_scale_ = 0;
    std::shared_ptr<void> probe_connection_;
};

}  // namespace velkaro::ui
