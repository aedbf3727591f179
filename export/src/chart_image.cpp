// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/chart_image.h"

#include <algorithm>

#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "chart/measurement_chart.h"
#include "export/output_file.h"
#include "measurement/failure.h"

namespace {

// Vector formats map a pixel to a point at this resolution.
constexpr int pixelsPerInch = 96;

QSize totalSize(std::span<const ChartPicture> charts) {
    QSize total(0, 0);
    for (const ChartPicture& picture : charts)
        total = QSize(std::max(total.width(), picture.size.width()), total.height() + picture.size.height());
    return total;
}

void draw(QCPPainter& painter, std::span<const ChartPicture> charts) {
    if (charts.empty())
        return;
    painter.fillRect(QRect(QPoint(), totalSize(charts)), charts.front().chart->palette().window());
    int top = 0;
    for (const ChartPicture& picture : charts) {
        painter.save();
        painter.translate(0, top);
        picture.chart->drawInto(painter, picture.size);
        painter.restore();
        top += picture.size.height();
    }
}

void writePicture(OutputFile& file, ImageFormat format, std::span<const ChartPicture> charts) {
    const QSize total = totalSize(charts);
    if (format == ImageFormat::Pdf) {
        QPdfWriter pdf(&file.device());
        pdf.setCreator(QStringLiteral("membaca"));
        pdf.setResolution(pixelsPerInch);
        pdf.setPageSize(QPageSize(QSizeF(total) * 72.0 / pixelsPerInch, QPageSize::Point));
        pdf.setPageMargins(QMarginsF());
        QCPPainter painter(&pdf);
        draw(painter, charts);
    } else if (format == ImageFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file.device());
        svg.setSize(total);
        svg.setViewBox(QRect(QPoint(), total));
        svg.setResolution(pixelsPerInch);
        QCPPainter painter(&svg);
        draw(painter, charts);
    } else {
        const QImage image = chartImage(charts);
        if (image.isNull())
            file.fail(QStringLiteral("not enough memory for the image"));
        QImageWriter writer(&file.device(), format == ImageFormat::Png ? "png" : "jpeg");
        if (!writer.write(image))
            file.fail(writer.errorString());
    }
}

}  // namespace

std::optional<ImageFormat> imageFormatOf(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("png"))
        return ImageFormat::Png;
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return ImageFormat::Jpeg;
    if (extension == QLatin1String("pdf"))
        return ImageFormat::Pdf;
    if (extension == QLatin1String("svg"))
        return ImageFormat::Svg;
    return std::nullopt;
}

QString unknownImageFormatText(const QString& path) {
    return QStringLiteral("'%1' does not end in .png, .jpg, .jpeg, .pdf or .svg")
        .arg(QFileInfo(path).fileName());
}

QImage chartImage(std::span<const ChartPicture> charts) {
    QImage image(totalSize(charts), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QCPPainter painter(&image);
    draw(painter, charts);
    return image;
}

void writeChartImage(const QString& path, std::span<const ChartPicture> charts) {
    const std::optional<ImageFormat> format = imageFormatOf(path);
    if (!format)
        throw measurement::Failure(unknownImageFormatText(path).toLatin1().toStdString());
    OutputFile file(path);
    writePicture(file, *format, charts);
    file.commit();
}
