// SPDX-License-Identifier: MIT
#include "ui/examples_window.h"

#include <QPixmap>

#include <array>

#include "ui/form_builder.h"
#include "ui/picture_box.h"

namespace velkaro::ui {
namespace {

// The box is 9 pixels wider and taller than the window, so its right and
// bottom edges are cut off, as the original form has them.
constexpr std::array kControls = {
    ControlLayout{"Picture1", ControlKind::picture_box, "", {0, 0, 513, 545}, 0},
};

constexpr WindowLayout kExamplesForm{"Form应用举例", "Velkaro", {504, 536}, kControls};

}  // namespace

ExamplesWindow::ExamplesWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    build_window(*this, kExamplesForm);
    auto& picture = control<PictureBox>(*this, "Picture1");
    // Loaded with the window, not at program start.
    picture.setPixmap(QPixmap(QStringLiteral(":/velkaro/examples.bmp")));
    connect(&picture, &PictureBox::doubleClicked, this, &QWidget::close);
}

}  // namespace velkaro::ui
