// SPDX-License-Identifier: GPL-3.0-or-later

#include <QSignalSpy>
#include <QTabWidget>

#include "window_test.h"

namespace {

using Control = measurement::MainView::Control;

// Tests how the window answers the keyboard: tab order, page turning, pressing buttons, loading
// and closing by shortcut, and the frame around a focused chart. Keys go to whichever widget has
// the focus, so the window must be active and the right widget focused before a press, which the
// constructor and focus arrange. Some tests enable pages and buttons directly through the view, so
// they need no loaded file.
class WindowKeyboard : public WindowTest {
protected:
    WindowKeyboard() {
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QTabWidget* pages() const { return child<QTabWidget>("PageControl1"); }

    // A modal dialog that closed may leave no window active.
    void focus(QWidget* widget) const {
        QApplication::setActiveWindow(form.get());
        widget->setFocus();
    }

    // Keys go where the user's keys go: to the focused widget.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

TEST_F(WindowKeyboard, TabKeyVisitsEachPageControlsInDesignedOrder) {
    auto* tabs = child<QTabBar>("qt_tabwidget_tabbar");
    EXPECT_EQ(QApplication::focusWidget(), tabs);

    // A disabled page's controls are skipped; a chart takes no focus.
    struct Case {
        int page;
        bool enabled;
        std::vector<QString> visits;
    };
    // Each list ends at the tab bar where the walk began, so it describes one full round of the
    // page.
    const Case cases[] = {
        {0, true, {"Button1", "Edit1", "Edit2", "CheckBox1", "qt_tabwidget_tabbar"}},
        {1, true, {"Button2", "Button3", "Button4", "qt_tabwidget_tabbar"}},
        {1, false, {"qt_tabwidget_tabbar"}},
        {2, true, {"qt_tabwidget_tabbar"}},
    };
    for (const Case& c : cases) {
        form->view().setEnabled(Control::TabSheet2, c.enabled);
        form->view().setEnabled(Control::TabSheet3, c.enabled);
        pages()->setCurrentIndex(c.page);
        focus(tabs);
        std::vector<QString> visited;
        // Presses Tab as often as stops are expected. An extra stop would take the tab bar's place
        // at the end, and a missing one would start a second round, so both fail.
        for (std::size_t i = 0; i < c.visits.size(); ++i) {
            press(Qt::Key_Tab);
            visited.push_back(QApplication::focusWidget()->objectName());
        }
        EXPECT_EQ(visited, c.visits) << "page " << c.page << (c.enabled ? "" : " disabled");
    }
}

TEST_F(WindowKeyboard, CtrlTabTurnsThePagesEvenDisabledOnes) {
    focus(child("Edit1"));
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // Starts on page 0 of three, so the steps cover the wrap from 2 to 0 and back from 0 to 2.
    // Shift+Tab reaches a widget as Key_Backtab, not as Key_Tab with Shift.
    const Step steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
    };
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        EXPECT_EQ(pages()->currentIndex(), step.page);
    }
}

TEST_F(WindowKeyboard, SpaceAndReturnPressTheFocusedButton) {
    form->view().setEnabled(Control::TabSheet2, true);
    // Enabling the page is not enough, as the button has a state of its own, and a disabled button
    // neither takes the focus nor clicks.
    form->view().setEnabled(Control::Button3, true);
    // A check box toggles on Space only, as on the system's own forms.
    struct Case {
        int page;
        const char* button;
        Qt::Key key;
        int clicks;
    };
    const Case cases[] = {
        {0, "Button1", Qt::Key_Space, 1},    {0, "Button1", Qt::Key_Return, 1},
        {0, "Button1", Qt::Key_Enter, 1},    {1, "Button3", Qt::Key_Space, 1},
        {1, "Button3", Qt::Key_Return, 1},   {0, "CheckBox1", Qt::Key_Space, 1},
        {0, "CheckBox1", Qt::Key_Return, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " key " << c.key);
        pages()->setCurrentIndex(c.page);
        auto* button = child<QAbstractButton>(c.button);
        focus(button);
        // Made anew for each case, so it counts the clicks of this key alone.
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        // "Load" asks for a file: cancel it.
        std::shared_ptr<bool> answered;
        // Has to be arranged before the key press, because the modal dialog runs its own event
        // loop and the press does not return until it closes. The flag checked afterwards proves
        // that the dialog did appear.
        if (button->objectName() == "Button1")
            answered = whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        press(c.key);
        EXPECT_EQ(clicked.count(), c.clicks);
        if (answered) {
            EXPECT_TRUE(*answered);
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowKeyboard, CtrlOLoadsFromAnyPage) {
    click("CheckBox1");
    const std::string path = writeFile("device.txt", "0\n5\n1\n2\n3\n");
    // Begins on page 1 while no file is loaded, so the shortcut is also tried from a page that is
    // still disabled.
    for (int page : {1, 2, 0}) {
        SCOPED_TRACE(page);
        pages()->setCurrentIndex(page);
        focus(pages()->tabBar());
        form->answer = path;
        press(Qt::Key_O, Qt::ControlModifier);
        form->answer.reset();
        EXPECT_TRUE(child("TabSheet2")->isEnabled());
    }
    // Each Load of the open file's successor appends, as "Load" does.
    EXPECT_EQ(pointCount("Chart1"), 9);
    // Three loads of three readings make the nine points; the two header lines add none.
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowKeyboard, CtrlQAndCtrlWCloseTheWindowAsItsCloseBoxDoes) {
    for (const Qt::Key key : {Qt::Key_Q, Qt::Key_W}) {
        SCOPED_TRACE(key);
        // Each key needs a fresh window, since the round before closed its own.
        form = std::make_unique<AnsweredForm>();
        form->show();
        focus(child("Edit1"));
        // Closing the last window ends the application's loop.
        EXPECT_TRUE(endsTheProgram(form.get(), [key] { press(key, Qt::ControlModifier); }));
        EXPECT_FALSE(form->isVisible());
    }
}

// A chart that takes keys shows that it has the focus.
TEST_F(WindowKeyboard, FocusedChartShowsAFocusFrame) {
    click("CheckBox1");
    form->answer = writeFile("device.txt", "0\n5\n1\n2\n3\n");
    click("Button1");
    form->answer.reset();
    pages()->setCurrentIndex(1);
    auto* chart = child<chart::MeasurementChart>("Chart1");
    chart->redrawNow();
    // Pixels of the frame's colour along the chart's left edge, just inside it.
    auto framePixels = [chart] {
        // Grabbing renders the chart anew, so the image shows the focus state of this moment.
        const QImage image = chart->grab().toImage();
        const QColor frame = chart->palette().color(QPalette::Highlight);
        int count = 0;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < image.height(); ++y)
                count += image.pixelColor(x, y) == frame;
        return count;
    };
    // Also shows that nothing else along this edge has the highlight colour, which would blur the
    // count below.
    EXPECT_EQ(framePixels(), 0);
    // A click gives the chart the focus, although the Tab key passes it by.
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, chart->axisRect()->center());
    ASSERT_TRUE(chart->hasFocus());
    // An unbroken line one pixel wide would give nearly the chart's height; a quarter of that
    // leaves room for gaps.
    EXPECT_GT(framePixels(), chart->height() / 4);
    focus(child<QTabWidget>("PageControl1")->tabBar());
    EXPECT_EQ(framePixels(), 0);
}

}  // namespace
