// SPDX-License-Identifier: MIT
#pragma once

#include <thread>

namespace velkaro::ui {

// Loads fontconfig's configuration and font cache on a second thread while
// the QApplication is made, which needs no font; the caption font's
// registration, the first use of a font, would load them otherwise, on the
// main thread. Fontconfig loads the same configuration either way, so
// nothing drawn changes. Only where Qt draws text through fontconfig.
class FontconfigPreload {
  public:
    FontconfigPreload();
    ~FontconfigPreload() { wait(); }
    FontconfigPreload(const FontconfigPreload&) = delete;
    FontconfigPreload& operator=(const FontconfigPreload&) = delete;

    // Returns once fontconfig is set up: call before the first font is used.
    void wait() {
        if (loader_.joinable()) {
            loader_.join();
        }
    }

  private:
    std::thread loader_;
};

}  // namespace velkaro::ui
