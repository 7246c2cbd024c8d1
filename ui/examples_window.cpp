// SPDX-License-Identifier: MIT
#include "ui/examples_window.h"

#include <QEvent>
#include <QPixmap>

#include <array>

#include "ui/control_names.h"
#include "ui/form_builder.h"
#include "ui/picture_box.h"

namespace velkaro::ui {
namespace {

// The examples form's control, as the table below makes it.
struct ExamplesForm {
    PictureBox* picture_box;
};
using Control = ControlLayout<ExamplesForm>;

// The box is 9 pixels wider and taller than the window, so its right and
// bottom edges are cut off, as the original form has them.
// clang-format off
constexpr std::array kControls = {
    Control{&ExamplesForm::picture_box, names::picture_box, ControlKind::picture_box, "", {0, 0, 513, 545}, 0},
};
// clang-format on

constexpr WindowLayout<ExamplesForm> kExamplesForm{
    names::examples_window, "Velkaro", {504, 536}, kControls};

constexpr QSize kPictureSize{503, 536};

// The picture for a screen's device pixel ratio, drawn unscaled: the bitmap
// at 100 %, the picture drawn at twice the size at 200 %, and that one
// scaled down in between (125 %, 150 %), so rules and text stay sharp.
QPixmap examples_picture(qreal ratio) {
    if (ratio <= 1.0) {
        return QPixmap(QStringLiteral(":/velkaro/examples.bmp"));
    }
    QPixmap picture(QStringLiteral(":/velkaro/examples@2x.png"));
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
    picture_box_ = build_window(*this, kExamplesForm).picture_box;
    // Loaded with the window, not at program start.
    picture_box_->setPixmap(examples_picture(devicePixelRatio()));
    connect(picture_box_, &PictureBox::double_clicked, this, &QWidget::close);
}

bool ExamplesWindow::event(QEvent* event) {
    // Moved to a screen of another pixel ratio.
    if (event->type() == QEvent::ScreenChangeInternal) {
        if (picture_box_->pixmap().devicePixelRatio() != devicePixelRatio()) {
            picture_box_->setPixmap(examples_picture(devicePixelRatio()));
        }
    }
    return QWidget::event(event);
}

}  // namespace velkaro::ui
