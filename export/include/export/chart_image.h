// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace chart {
class MeasurementChart;
}  // namespace chart

enum class ImageFormat { Png, Jpeg, Pdf, Svg };

// The format `path`'s extension names, in any case: .png, .jpg or .jpeg,
// .pdf, .svg (where the build has Qt Svg). Nothing for another extension or
// none.
std::optional<ImageFormat> imageFormatOf(const QString& path);

// What is wrong with a path of no image format: "'<its file name>' does not
// end in .png, .jpg, .jpeg, .pdf or .svg" (without Qt Svg: "... .jpeg or
// .pdf (this build writes no SVG)").
QString unknownImageFormatText(const QString& path);

// A save dialog's filters for the formats written, as "PNG image (*.png)".
QStringList imageFileFilters();

// A chart drawn at `size` pixels, laid out for that size; the chart on the
// screen is left as it is.
struct ChartPicture {
    chart::MeasurementChart* chart;
    QSize size;
};

// The charts one above the other, left-aligned on the window's colour; with
// two or more, their plot areas share the same left and right edges (those
// all of them have room for), so that a sample lies at the same x in each.
QImage chartImage(std::span<const ChartPicture> charts);

// Writes chartImage() of `charts` to `path` in the format of its extension
// (PDF and SVG drawn as vectors, a pixel to a point at 96 per inch, naming
// the fonts the text was drawn with, a design font's substitute). Throws
// membaca::Failure with unknownImageFormatText() for another extension.
// Writes all or nothing: throws membaca::Failure "Cannot write '<path>':
// <the system's reason>" when the file cannot be written, and then leaves no
// file at `path`.
void writeChartImage(const QString& path, std::span<const ChartPicture> charts);
