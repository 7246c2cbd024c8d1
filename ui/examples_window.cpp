// SPDX-License-Identifier: MIT
#include "ui/examples_window.h"

#include <QEvent>
#include <QPixmap>

#include <array>

#include "ui/form_builder.h"
#include "ui/picture_box.h"
#include "ui/resource_image.h"

namespace velkaro::ui {
namespace {

// The box is 9 pixels wider and taller than the window, so its right and
// bottom edges are cut off, as the original form has them.
constexpr std::array kControls = {
    ControlLayout{"Picture1", ControlKind::picture_box, "", {0, 0, 513, 545}, 0},
};

constexpr WindowLayout kExamplesForm{"Form应用举例", "Velkaro", {504, 536}, kControls};

constexpr QSize kPictureSize{503, 536};

// The picture for a screen's device pixel ratio, drawn unscaled: the bitmap
// at 100 %, the picture drawn at twice the size at 200 %, and that one
// scaled down in between (125 %, 150 %), so rules and text stay sharp.
QPixmap examples_picture(qreal ratio) {
    if (ratio <= 1.0) {
        return QPixmap::fromImage(resource_image(QStringLiteral(":/velkaro/examples.bmp")));
    }
    QPixmap picture =
        QPixmap::fromImage(resource_image(QStringLiteral(":/velkaro/examples@2x.pam")));
    const QSize size(qRound(kPictureSize.width() * ratio), qRound(kPictureSize.height() * ratio));
    if (picture.size() != size) {
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture.setDevicePixelRatio(ratio);
    return picture;
}

}  // namespace

ExamplesWindow::ExamplesWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    build_window(*this, kExamplesForm);
    auto& picture = control<PictureBox>(*this, "Picture1");
    // Loaded with the window, not at program start.
    picture.setPixmap(examples_picture(devicePixelRatio()));
    connect(&picture, &PictureBox::doubleClicked, this, &QWidget::close);
}

bool ExamplesWindow::event(QEvent* event) {
    // Moved to a screen of another pixel ratio.
    if (event->type() == QEvent::ScreenChangeInternal) {
        auto& picture = control<PictureBox>(*this, "Picture1");
        if (picture.pixmap().devicePixelRatio() != devicePixelRatio()) {
            picture.setPixmap(examples_picture(devicePixelRatio()));
        }
    }
    return QWidget::event(event);
}

}  // namespace velkaro::ui
