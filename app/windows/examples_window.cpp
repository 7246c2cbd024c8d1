// SPDX-License-Identifier: MIT
#include "windows/examples_window.h"

#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include "resources/control_names.h"
#include "resources/examples_table.h"
#include "resources/resource_image.h"
#include "widgets/picture_box.h"
#include "windows/examples_fit.h"
#include "windows/fixed_window.h"
#include "windows/placement.h"

namespace velkaro::ui {
namespace {

// The box is 9 pixels wider and taller than the window, so its right and
// bottom edges are cut off, as the original form has them.
constexpr QSize kBoxOverhang{9, 9};

constexpr QSize kPictureSize{503, 536};

// The picture for a screen's device pixel ratio at `scale` of its designed
// size, drawn unscaled: the bitmap at 100 %, the picture drawn at twice the
// size at 200 %, and that one scaled down smoothly for any other size
// (125 %, 150 %, a window made smaller to fit), so rules and text stay sharp.
QPixmap examples_picture(qreal ratio, qreal scale) {
    if (ratio <= 1.0 && scale >= 1.0) {
        return QPixmap::fromImage(resource_image(QStringLiteral(":/velkaro/examples.bmp")));
    }
    QPixmap picture =
        QPixmap::fromImage(resource_image(QStringLiteral(":/velkaro/examples@2x.pam")));
    const qreal factor = ratio * scale;
    const QSize size(qRound(kPictureSize.width() * factor), qRound(kPictureSize.height() * factor));
    if (picture.size() != size) {
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// A screen reader reads the table the picture shows, from the rows it is
// drawn from.
void describe_picture(QWidget& picture) {
    QFile file(QStringLiteral(":/velkaro/examples_table.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const ExamplesTable table = read_examples_table(file.readAll());
    picture.setAccessibleName(table.examples_title);
    picture.setAccessibleDescription(examples_description(table));
}

}  // namespace

ExamplesWindow::ExamplesWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    set_up_fixed_window(*this, names::examples_window, kExamplesClientSize);
    picture_box_ = new PictureBox(this);
    picture_box_->setObjectName(QString::fromUtf8(names::picture_box));
    picture_box_->setGeometry({{0, 0}, kExamplesClientSize + kBoxOverhang});
    // The window's one control, so that a screen reader reads the picture as the window opens.
    picture_box_->setFocus(Qt::OtherFocusReason);
    describe_picture(*picture_box_);
    // Loaded with the window, not at program start.
    fit_to_screen();
    connect(picture_box_, &PictureBox::doubleClicked, this, &QWidget::close);
}

void ExamplesWindow::fit_to_screen() {
    const QSize room = screen_of(*this) != nullptr ? client_room(*this) : kExamplesClientSize;
    const ExamplesFit fit = fit_examples_window(room);
    const qreal ratio = devicePixelRatio();
    if (fit.picture_scale == picture_scale_ && ratio == picture_ratio_) {
        return;
    }
    setFixedSize(fit.client_size);
    picture_box_->resize(fit.client_size + kBoxOverhang);
    picture_box_->setPixmap(examples_picture(ratio, fit.picture_scale));
    picture_scale_ = fit.picture_scale;
    picture_ratio_ = ratio;
}

// The native window exists from the first show on; a screen it lands on or is moved to may
// be of another size or pixel ratio.
void ExamplesWindow::showEvent(QShowEvent* event) {
    if (QWindow* window = windowHandle(); window != nullptr && window != watched_window_) {
        watched_window_ = window;
        connect(window, &QWindow::screenChanged, this, &ExamplesWindow::fit_to_screen);
        fit_to_screen();
    }
    QWidget::showEvent(event);
}

}  // namespace velkaro::ui
