// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/chart_image.h"

#include <algorithm>
#include <array>

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>
#ifndef MEMBACA_NO_SVG
#include <QSvgGenerator>
#endif

#include "chart/measurement_chart.h"
#include "export/output_file.h"
#include "membaca/failure.h"

namespace {

// Qt Svg is left out of a build for a system whose Qt lacks it.
#ifdef MEMBACA_NO_SVG
constexpr bool svgWritten = false;
#else
constexpr bool svgWritten = true;
#endif

// The image formats written, by the extensions that name them.
struct ImageFormatName {
    ImageFormat format;
    const char* description;
    std::array<const char*, 2> extensions;
};
constexpr ImageFormatName knownFormats[] = {
    {ImageFormat::Png, "PNG image", {"png", nullptr}},
    {ImageFormat::Jpeg, "JPEG image", {"jpg", "jpeg"}},
    {ImageFormat::Pdf, "PDF document", {"pdf", nullptr}},
    {ImageFormat::Svg, "SVG image", {"svg", nullptr}},
};
constexpr std::span<const ImageFormatName> imageFormats(knownFormats, svgWritten ? 4 : 3);

// Vector formats map a pixel to a point at this resolution.
constexpr int pixelsPerInch = 96;

// Stacks the charts top to bottom: the widest gives the width, the heights add up. Charts of
// 600x200 and 800x300 give 800x500; an empty span gives 0x0.
QSize totalSize(std::span<const ChartPicture> charts) {
    QSize total(0, 0);
    for (const ChartPicture& picture : charts)
        total = QSize(std::max(total.width(), picture.size.width()), total.height() + picture.size.height());
    return total;
}

// The plot areas of charts drawn one above the other line up, so that a
// sample lies at the same x in each: they span what all of them have room for.
std::optional<chart::PlotEdges> commonPlotEdges(std::span<const ChartPicture> charts) {
    // One chart has nothing to line up with, so it gets no edges imposed.
    if (charts.size() < 2)
        return std::nullopt;
    std::optional<chart::PlotEdges> common;
    for (const ChartPicture& picture : charts) {
        const chart::PlotEdges own = picture.chart->plotEdgesAt(picture.size);
        // Keeps the overlap: the largest left and the smallest right seen so far. Edges 40 to 580
        // and 55 to 590 give 55 to 580. Only the first chart finds `common` empty.
        common = common
                     ? chart::PlotEdges{std::max(common->left, own.left), std::min(common->right, own.right)}
                     : own;
    }
    // Charts too narrow to share a plot area keep their own.
    if (common->right <= common->left)
        return std::nullopt;
    return common;
}

void draw(QCPPainter& painter, std::span<const ChartPicture> charts) {
    if (charts.empty())
        return;
    painter.fillRect(QRect(QPoint(), totalSize(charts)), charts.front().chart->palette().window());
    const std::optional<chart::PlotEdges> edges = commonPlotEdges(charts);
    int top = 0;
    for (const ChartPicture& picture : charts) {
        painter.save();
        painter.translate(0, top);
        picture.chart->drawInto(painter, picture.size, edges);
        painter.restore();
        top += picture.size.height();
    }
}

#ifndef MEMBACA_NO_SVG
// SVG names each text's font by the family asked for ("Comic Sans MS"),
// which Qt drew with a substitute where it is missing; another viewer would
// pick its own. Named instead by the family drawn with, as PDF embeds it.
QByteArray namingFontsDrawn(const QByteArray& svg) {
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    const QString text = QString::fromUtf8(svg);
    QString named;
    named.reserve(text.size());
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : family.globalMatch(text)) {
        named += QStringView(text).mid(from, match.capturedStart(1) - from);
        named += QFontInfo(QFont(match.captured(1))).family().toHtmlEscaped();
        from = match.capturedEnd(1);
    }
    named += QStringView(text).mid(from);
    return named.toUtf8();
}
#endif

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
#ifndef MEMBACA_NO_SVG
        QBuffer drawn;
        drawn.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&drawn);
        svg.setSize(total);
        svg.setViewBox(QRect(QPoint(), total));
        svg.setResolution(pixelsPerInch);
        {
            QCPPainter painter(&svg);
            draw(painter, charts);
        }
        const QByteArray named = namingFontsDrawn(drawn.data());
        file.write({named.constData(), static_cast<std::size_t>(named.size())});
#endif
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
    for (const ImageFormatName& known : imageFormats)
        for (const char* name : known.extensions)
            if (name != nullptr && extension == QLatin1String(name))
                return known.format;
    return std::nullopt;
}

QString unknownImageFormatText(const QString& path) {
    QStringList extensions;
    for (const ImageFormatName& known : imageFormats)
        for (const char* name : known.extensions)
            if (name != nullptr)
                extensions << QLatin1Char('.') + QLatin1String(name);
    const QString last = extensions.takeLast();
    return QStringLiteral("'%1' does not end in %2 or %3%4")
        .arg(QFileInfo(path).fileName(), extensions.join(QStringLiteral(", ")), last,
             svgWritten ? QString() : QStringLiteral(" (this build writes no SVG)"));
}

QStringList imageFileFilters() {
    QStringList filters;
    for (const ImageFormatName& known : imageFormats) {
        QStringList patterns;
        for (const char* name : known.extensions)
            if (name != nullptr)
                patterns << QStringLiteral("*.") + QLatin1String(name);
        filters << QStringLiteral("%1 (%2)").arg(QLatin1String(known.description), patterns.join(u' '));
    }
    return filters;
}

QImage chartImage(std::span<const ChartPicture> charts) {
    // The pixels start uninitialised; the background fill in draw() sets them all. The image is
    // null for a zero size or a failed allocation, and callers must test for that.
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
        throw membaca::Failure(unknownImageFormatText(path).toLatin1().toStdString());
    OutputFile file(path);
    writePicture(file, *format, charts);
    file.commit();
}
