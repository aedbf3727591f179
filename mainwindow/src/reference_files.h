// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <memory>

#include <QObject>
#include <QString>

#include "chart/chart_design.h"
#include "chart/number_format.h"
#include "model/references.h"

class ErrorReports;
class OpenDialog;
class QWidget;

// The files the window compares with the one being looked at: read whole
// with a Load's progress (which can cancel, adding nothing), shown on both
// charts behind the measurement's curves and in their readouts, and known to
// the cursors' box, the statistics and the exported data. A Load, "Reset" or
// "Reload" leaves them; closing the window forgets them: nothing is kept.
class ReferenceFiles : public QObject {
public:
    // `window` parents the dialogs; the charts and the separators (whose
    // decimal reads the files' headers) must outlive this.
    ReferenceFiles(QWidget* window, ErrorReports& reports, DesignedChart volts, DesignedChart degrees,
                   const chart::NumberSeparators& separators);
    ~ReferenceFiles() override;

    const model::References& references() const { return references_; }

    // "Compare with file…": a file chosen in a dialog like "Load"'s,
    // "CompareDialog", is compared with.
    void compareChosen();
    // Compares with `file`. A file that cannot be read is reported as a
    // Load's failure is, changing nothing; so is a fifth file.
    void compareWith(const QString& file);
    // Index < references().size().
    void remove(std::size_t index);

private:
    void show();

    QWidget* window_;
    ErrorReports& reports_;
    DesignedChart volts_;
    DesignedChart degrees_;
    const chart::NumberSeparators& separators_;
    std::unique_ptr<OpenDialog> dialog_;
    model::References references_;
};
