// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace velkaro::ui {

// The program's pictures and icons are embedded as their pixels: the
// examples picture as an uncompressed 24-bit bitmap file, the others as PAM
// files (8 bits a sample, RGB or RGB_ALPHA). Reading them takes no image
// reader, so no image-format plugin is ever looked for or loaded.

// The image an embedded picture or icon holds; a null image when the
// resource is missing or not one of the two forms.
QImage resource_image(const QString& path);

// The image in such a file's bytes, which must outlive it where it is
// wrapped rather than copied; a null image for any other content.
QImage image_from_pixels(QByteArrayView file);

}  // namespace velkaro::ui
