// SPDX-License-Identifier: GPL-3.0-or-later

// Runs at the factor of QT_SCALE_FACTOR (1 when unset); CTest runs it again at
// 1.5 and 2, each in its own process, as the factor is fixed at start.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTabWidget>

#include "window_test.h"

namespace {

// Checks that the form, drawn at the process's scale factor, keeps its designed proportions and
// that captions, controls, chart titles and axis labels still have room. The expected factor is
// read from the environment, apart from the window, and compared with the ratios the window
// reports. The fixture enables the chart pages and draws one page at a time; each test calls it
// before measuring, so that hidden pages are laid out and the charts have replotted. Sizes of
// images are in device pixels, while the geometry and font metrics compared with each other are in
// logical units.
double scaleFactor() {
    bool valid = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&valid);
    return valid ? factor : 1.0;
}

// The room a control's style leaves for its caption.
QRect captionRoom(const QWidget* widget) {
    QStyleOptionButton option;
    // Copies the widget's rectangle, font metrics and state, from which the style computes the
    // contents.
    option.initFrom(widget);
    if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        // Styles may reserve a frame around an auto-default button. Without the feature set, the
        // room reported could be wider than the caption gets.
        if (button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        return widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
    }
    // The contents of a check box leave out its indicator, so only the part beside it counts as
    // room.
    if (qobject_cast<const QCheckBox*>(widget))
        return widget->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, widget);
    return widget->contentsRect();
}

// A control of no kind handled here gives an empty caption, which needs no width; the test still
// compares its font height with its room.
QString caption(const QWidget* widget) {
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* box = qobject_cast<const QGroupBox*>(widget))
        return box->title();
    return {};
}

// Gives null when the top left cell of the plot's layout is empty or holds another kind of
// element, so callers must check before use.
QCPTextElement* chartTitle(chart::MeasurementChart* chart) {
    return qobject_cast<QCPTextElement*>(chart->plotLayout()->element(0, 0));
}

// Enables the two chart pages directly, as a load would, so that the tests can show them without a
// sample file.
class ScaledWindow : public WindowTest {
protected:
    ScaledWindow() {
        form->view().setEnabled(measurement::MainView::Control::TabSheet2, true);
        form->view().setEnabled(measurement::MainView::Control::TabSheet3, true);
    }

    // Shows the page and returns the window as drawn, at the screen's scale.
    QPixmap grabPage(int page) {
        child<QTabWidget>("PageControl1")->setCurrentIndex(page);
        // Comes after the page switch and before the grab. Redrawing the charts of all pages
        // spares callers from knowing which chart a page holds.
        for (auto* chart : form->findChildren<chart::MeasurementChart*>())
            chart->redrawNow();
        return form->grab();
    }
};

TEST_F(ScaledWindow, DrawsTheDesignedSizeTimesTheFactor) {
    const double factor = scaleFactor();
    EXPECT_DOUBLE_EQ(form->devicePixelRatio(), factor);
    for (int page = 0; page < 3; ++page) {
        const QPixmap image = grabPage(page);
        // QSize rounds each side to the nearest integer: at 1.5 the sides 805.5 and 520.5 become
        // 806 and 521.
        EXPECT_EQ(image.size(), QSize(537, 347) * factor) << "page " << page;
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), factor);
    }
    // A chart drawn at a lower ratio would be scaled up blurred.
    for (const char* chart : {"Chart1", "Chart2"})
        EXPECT_DOUBLE_EQ(child<chart::MeasurementChart>(chart)->bufferDevicePixelRatio(), factor) << chart;
}

TEST_F(ScaledWindow, EveryCaptionFitsItsControlAndNoControlsOverlap) {
    const char* const parents[] = {"GroupBox1", "TabSheet1", "TabSheet2", "TabSheet3"};
    for (int page = 0; page < 3; ++page) {
        // Each page is shown once here, so the controls measured in the second loop have been laid
        // out.
        grabPage(page);
        // The name Qt gives the tab bar inside a QTabWidget.
        auto* tabs = child<QTabBar>("qt_tabwidget_tabbar");
        EXPECT_LE(tabs->fontMetrics().horizontalAdvance(tabs->tabText(page)), tabs->tabRect(page).width());
    }
    for (const char* parentName : parents) {
        QWidget* parent = child(parentName);
        QList<QWidget*> controls;
        // Only direct children have their geometry in this parent's coordinates. Names that begin
        // with qt_ belong to helpers Qt makes itself and are no designed controls.
        for (QWidget* widget : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!widget->objectName().startsWith(QLatin1String("qt_")))
                controls.push_back(widget);
        // Without controls the loops below would pass while checking nothing.
        ASSERT_FALSE(controls.empty()) << parentName;
        for (QWidget* control : controls) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_TRUE(parent->contentsRect().contains(control->geometry()));
            const QRect room = captionRoom(control);
            const QFontMetrics metrics = control->fontMetrics();
            EXPECT_LE(metrics.horizontalAdvance(caption(control)), room.width());
            EXPECT_LE(metrics.height(), room.height());
            for (QWidget* other : controls) {
                if (other != control) {
                    // Rectangles that merely touch do not intersect: columns 0 to 9 and 10 to 19
                    // pass. Each pair is compared from both sides.
                    EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                        << "overlaps " << other->objectName().toStdString();
                }
            }
        }
    }
}

TEST_F(ScaledWindow, ChartTitlesAndAxesLieInsideTheChart) {
    for (int page : {1, 2}) {
        grabPage(page);
        auto* chart = child<chart::MeasurementChart>(page == 1 ? "Chart1" : "Chart2");
        SCOPED_TRACE(chart->objectName().toStdString());
        const QRect whole = chart->rect();
        QCPTextElement* title = chartTitle(chart);
        // Asserted, not expected, as the lines below dereference the title.
        ASSERT_NE(title, nullptr);
        const QFontMetrics titleMetrics(title->font());
        EXPECT_TRUE(whole.contains(title->outerRect()));
        EXPECT_LE(titleMetrics.horizontalAdvance(title->text()), title->rect().width());
        EXPECT_LE(titleMetrics.height(), title->rect().height());

        QCPAxisRect* plot = chart->axisRect();
        EXPECT_TRUE(whole.contains(plot->outerRect()));
        EXPECT_TRUE(whole.contains(chart->legend->outerRect()));
        // The tick labels sit in the plot area's margins.
        const QFontMetrics valueMetrics(chart->yAxis->tickLabelFont());
        // The labels are those of the last replot, which grabPage() has just forced.
        const QVector<QString> valueLabels = chart->yAxis->tickVectorLabels();
        ASSERT_FALSE(valueLabels.empty());
        for (const QString& label : valueLabels)
            EXPECT_LE(valueMetrics.horizontalAdvance(label), plot->margins().left()) << label.toStdString();
        const QFontMetrics bottomMetrics(chart->xAxis->tickLabelFont());
        // Bottom labels stand side by side under the axis, so their height decides the margin they
        // need, where the left axis needs their width.
        EXPECT_LE(bottomMetrics.height(), plot->margins().bottom());
        // Keeps the labels from fitting merely because the margins ate the plot: a chart 400 wide
        // must keep at least 280 for it.
        EXPECT_GE(plot->width(), 0.7 * chart->width());
    }
}

}  // namespace
