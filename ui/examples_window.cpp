// SPDX-License-Identifier: MIT
#include "ui/examples_window.h"

#include <QEvent>
#include <QFile>
#include <QPixmap>
#include <QScreen>

#include <array>

#include "ui/control_names.h"
#include "ui/examples_fit.h"
#include "ui/examples_table.h"
#include "ui/form_builder.h"
#include "ui/picture_box.h"
#include "ui/placement.h"
#include "ui/resource_image.h"

namespace velkaro::ui {
namespace {

// The examples form's control, as the table below makes it.
struct ExamplesForm {
    PictureBox* picture_box;
};
using Control = ControlLayout<ExamplesForm>;

// The box is 9 pixels wider and taller than the window, so its right and
// bottom edges are cut off, as the original form has them.
constexpr QSize kBoxOverhang{9, 9};
// clang-format off
constexpr std::array kControls = {
    Control{&ExamplesForm::picture_box, names::picture_box, ControlKind::picture_box, "", {{0, 0}, kExamplesClientSize + kBoxOverhang}, 0},
};
// clang-format on

constexpr WindowLayout<ExamplesForm> kExamplesForm{names::examples_window, "Velkaro",
                                                   kExamplesClientSize, kControls};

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
    picture_box_ = build_window(*this, kExamplesForm).picture_box;
    describe_picture(*picture_box_);
    // Loaded with the window, not at program start.
    fit_to_screen();
    connect(picture_box_, &PictureBox::double_clicked, this, &QWidget::close);
}

void ExamplesWindow::fit_to_screen() {
    const QScreen* screen = screen_of(*this);
    const QSize room = screen != nullptr
                           ? screen->availableGeometry().size() - expected_frame_extent(*this)
                           : kExamplesClientSize;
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

bool ExamplesWindow::event(QEvent* event) {
    // Moved to another screen: of another size or pixel ratio.
    if (event->type() == QEvent::ScreenChangeInternal) {
        fit_to_screen();
    }
    return QWidget::event(event);
}

}  // namespace velkaro::ui
