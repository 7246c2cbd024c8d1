// SPDX-License-Identifier: MIT
#include "windows/fixed_window.h"

#include <QString>
#include <QWidget>

#include "resources/caption_font.h"

namespace velkaro::ui {

void set_up_fixed_window(QWidget& window, const char* name, QSize size) {
    window.setObjectName(QString::fromUtf8(name));
    window.setWindowTitle(QStringLiteral("Velkaro"));
    // Without the fixed-size dialog hint Windows gives the window a sizing border, which only
    // refuses to size it.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(size);
    window.setFont(caption_font());
}

}  // namespace velkaro::ui
