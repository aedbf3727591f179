// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "mainwindow/tform1.h"
#include "measurement/main_view.h"

// The window whose file dialog is answered directly with `answer` while it
// holds a file name, and runs as usual otherwise. A folder or a device cannot
// be picked in the dialog, but can reach the program in other ways. Appending
// points and asking whether to keep plotting go through append(),
// appendReadings() and keepPlotting(), for a test to watch or fail them;
// all else goes to the window's own view.
class AnsweredForm : public TForm1 {
public:
    using PlotProgress = measurement::PlotView::PlotProgress;

    // Tested for holding a value, not for what the value is. Answering copies it and leaves it
    // set, so each later dialog gets the same answer until the test resets it, as
    // WindowTest::load() does after its click.
    std::optional<std::string> answer;

    // The order matters: own_ is bound to the window's view first, because the AnsweredView made
    // next takes that reference from the form and asks it for its plot.
    AnsweredForm() : own_(view()) { actOn(std::make_unique<AnsweredView>(*this)); }

    // Virtual, so that an override in a test's subclass is reached from AnsweredPlot. This body
    // must go to own_'s plot: through AnsweredView's plot the call would come back here and
    // recurse without end.
    virtual void append(double x, double volts, std::optional<double> degrees) {
        own_.plot().append(x, volts, degrees);
    }
    virtual void appendReadings(double firstX, const measurement::LowByteTable& volts,
                                const measurement::LowByteTable& degrees, measurement::LowBytes lowBytes,
                                const measurement::BatchSummary* summary) {
        own_.plot().appendReadings(firstX, volts, degrees, lowBytes, summary);
    }
    // The result goes back unchanged through AnsweredPlot, so an override decides the answer
    // itself.
    virtual bool keepPlotting(const PlotProgress& progress) { return own_.plot().keepPlotting(progress); }

private:
    // Being nested, it may read the form's private own_.
    class AnsweredPlot : public measurement::PlotView {
    public:
        // The window's plot is looked up once, here, and the reference kept; the form's own
        // functions ask own_ for it on each call.
        explicit AnsweredPlot(AnsweredForm& form) : form_(form), own_(form.own_.plot()) {}

        void append(double x, double volts, std::optional<double> degrees) override {
            form_.append(x, volts, degrees);
        }
        void appendReadings(double firstX, const measurement::LowByteTable& volts,
                            const measurement::LowByteTable& degrees, measurement::LowBytes lowBytes,
                            const measurement::BatchSummary* summary) override {
            form_.appendReadings(firstX, volts, degrees, lowBytes, summary);
        }
        // Clearing bypasses the form, so a test that overrides append() to count points is not
        // told when they are removed.
        void clear() override { own_.clear(); }
        void clearFrom(double x) noexcept override { own_.clearFrom(x); }
        std::unique_ptr<measurement::BatchSummariser> summariser() const override {
            return own_.summariser();
        }
        bool keepPlotting(const PlotProgress& progress) override { return form_.keepPlotting(progress); }
        void setAxisMaximum(double value) override { own_.setAxisMaximum(value); }
        void setAxisMinimum(double value) override { own_.setAxisMinimum(value); }

    private:
        AnsweredForm& form_;
        measurement::PlotView& own_;
    };

    class AnsweredView : public measurement::MainView {
    public:
        explicit AnsweredView(AnsweredForm& form) : form_(form), own_(form.own_), plot_(form) {}

        const std::string& editText(EditBox box) const override { return own_.editText(box); }
        void setEditText(EditBox box, std::string text) override { own_.setEditText(box, std::move(text)); }
        bool isChecked() const override { return own_.isChecked(); }
        void setEnabled(Control control, bool enabled) override { own_.setEnabled(control, enabled); }
        void setTimerRunning(bool running) override { own_.setTimerRunning(running); }
        bool isTimerRunning() const override { return own_.isTimerRunning(); }
        void selectTab(int index) override { own_.selectTab(index); }
        std::optional<std::string> chooseFile() override {
            // The real dialog opens only when no answer is held, as own_.chooseFile() is not
            // evaluated otherwise.
            return form_.answer ? form_.answer : own_.chooseFile();
        }
        void terminate() override { own_.terminate(); }
        char decimalSeparator() const override { return own_.decimalSeparator(); }
        bool isFollowChecked() const override { return own_.isFollowChecked(); }
        void uncheckFollow() override { own_.uncheckFollow(); }
        // This is the detour that brings plotting to the form's virtual functions; returning
        // own_.plot() would leave a test's overrides uncalled.
        measurement::PlotView& plot() override { return plot_; }

    private:
        AnsweredForm& form_;
        measurement::MainView& own_;
        AnsweredPlot plot_;
    };

    measurement::MainView& own_;
};
