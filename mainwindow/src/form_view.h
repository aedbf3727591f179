// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "chart/charts_plot.h"
#include "mainwindow/tform1.h"
#include "measurement/main_view.h"

// The window's own MainView: what the operations do to TForm1's boxes, check
// box, pages, buttons, timer, dialog and commands, and through plot() to its
// two charts. A running Load's progress decides whether plotting goes on.
class TForm1::FormView : public measurement::MainView {
public:
    explicit FormView(TForm1& form);

    const std::string& editText(EditBox box) const override;
    void setEditText(EditBox box, std::string text) override;
    bool isChecked() const override;
    void setEnabled(Control control, bool enabled) override;
    void setTimerRunning(bool running) override;
    bool isTimerRunning() const override;
    void selectTab(int index) override;
    // The file given to the window when there is one, else the dialog's choice.
    std::optional<std::string> chooseFile() override;
    void terminate() override;
    char decimalSeparator() const override;
    bool isFollowChecked() const override;
    void uncheckFollow() override;
    measurement::PlotView& plot() override { return plot_; }

private:
    class Plot : public chart::ChartsPlot {
    public:
        explicit Plot(TForm1& form);
        bool keepPlotting(const PlotProgress& progress) override;
        // The alarms are told, as they look only at what was added.
        void clear() override;
        void clearFrom(double x) noexcept override;

    private:
        TForm1& form_;
    };

    ByteTextEdit* edit(EditBox box) const;

    TForm1& form_;
    Plot plot_;
};
