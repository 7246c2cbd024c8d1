// SPDX-License-Identifier: MIT
#pragma once

#include <thread>

class QWidget;

namespace velkaro::ui {

// Sets fontconfig up on a second thread while the QApplication is made, which needs no font.
// Until the first window is drawn, fontconfig holds only the rendering rules (hinting,
// antialiasing, sub-pixel order, lcd filter) of the system's and the user's configuration, and
// no font folders: Qt's font database then holds the caption font alone, which draws every text
// of the windows, and neither parses every configuration file nor lists every installed face
// before the first paint. After it, load_system_fonts_after_first_paint() brings in the whole
// configuration. Only where Qt draws text through fontconfig; where the configuration is not
// the system's default one (FONTCONFIG_FILE and the like), fontconfig loads it whole at once,
// as Qt would.
class FontconfigPreload {
  public:
    FontconfigPreload();
    ~FontconfigPreload() {
        if (loader_.joinable()) {
            loader_.join();
        }
    }
    FontconfigPreload(const FontconfigPreload&) = delete;
    FontconfigPreload& operator=(const FontconfigPreload&) = delete;

    // Returns once fontconfig is set up: call before the first font is used.
    void wait();

    // Once `window` has been drawn for the first time, loads the system's configuration and
    // fonts on a thread, makes them fontconfig's, has Qt build its font database anew and lays
    // out and redraws every widget, so that text outside the caption font (typed or pasted)
    // is drawn in the system's fonts. Nothing when fontconfig was loaded whole. Call once
    // the window exists; what it starts ends with the window.
    void load_system_fonts_after_first_paint(QWidget& window);

  private:
    std::thread loader_;
    bool set_up_ = false;
    bool rules_only_ = false;
};

}  // namespace velkaro::ui
