// SPDX-License-Identifier: GPL-3.0-or-later

#include "reference_files.h"

#include <exception>
#include <optional>

#include <QFile>
#include <QFileInfo>

#include "chart/chart_references.h"
#include "chart/file_names.h"
#include "error_report.h"
#include "load_progress.h"
#include "open_dialog.h"

// Keeps the set of files compared with and shows the whole set on both charts again after each
// change. The dialog's choice and a file named outright both go through compareWith(), which
// reports a failure instead of letting it out.
ReferenceFiles::ReferenceFiles(QWidget* window, ErrorReports& reports, DesignedChart volts,
                               DesignedChart degrees, const chart::NumberSeparators& separators)
    : QObject(window),
      window_(window),
      reports_(reports),
      volts_(volts),
      degrees_(degrees),
      separators_(separators),
      dialog_(std::make_unique<OpenDialog>(window, QStringLiteral("CompareDialog"))) {
    show();
}

// Defined here, where OpenDialog is complete, as the unique_ptr needs to delete it.
ReferenceFiles::~ReferenceFiles() = default;

void ReferenceFiles::compareChosen() {
    if (const std::optional<QString> file = dialog_->choose())
        compareWith(*file);
}

void ReferenceFiles::compareWith(const QString& file) {
    try {
        // Declared inside the try block, so the progress is gone before the handler shows a
        // report.
        LoadProgress progress(window_);
        const bool added = references_.add(coreFileName(file), QFileInfo(file).fileName().toStdString(),
                                           static_cast<char>(separators_.decimal.unicode()),
                                           [&progress](const measurement::PlotView::PlotProgress& plotted) {
                                               return progress.keepGoing(plotted);
                                           });
        // False means nothing was added, so the charts already show the right set.
        if (added)
            show();
    } catch (...) {
        reports_.show(std::current_exception());
    }
}

void ReferenceFiles::remove(std::size_t index) {
    references_.remove(index);
    show();
}

void ReferenceFiles::show() { chart::showReferences(volts_, degrees_, references_); }
