// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

#include "window_test.h"

namespace {

// Compares the built main window with its design: frame, component positions and captions, the
// starting state, the look of disabled controls and the icon. Components are looked up by object
// name under the form that the fixture supplies, so a renamed component fails here even if it
// looks right. Appearance is judged by grabbing widgets into images and comparing these with
// reference grabs taken earlier in the same test, which makes the order of enabling, grabbing and
// disabling matter.
class WindowDesign : public WindowTest {};

TEST_F(WindowDesign, WindowIsAFixedDialogFrameWithItsCaption) {
    EXPECT_EQ(form->objectName(), "Form1");
    EXPECT_EQ(form->windowTitle(), "Program membaca");
    EXPECT_EQ(form->size(), QSize(537, 347));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->pos(), QPoint(194, 109));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Either bit alone would make the masked value nonzero, so this passes only when both buttons
    // are absent.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form->font().pixelSize(), 11);
}

TEST_F(WindowDesign, EveryComponentSitsInItsParentAtItsPlace) {
    // Positions are relative to the named parent. For labels and the check box the width is only a
    // lower bound, so the zero width of Label1 demands nothing beyond its size hint.
    struct Case {
        const char* name;
        const char* parent;
        QRect geometry;
        QString caption;
    };
    const Case cases[] = {
        {"PageControl1", "Form1", {0, 0, 535, 345}, {}},
        {"GroupBox1", "TabSheet1", {0, 16, 185, 297}, "Device"},
        {"Button1", "GroupBox1", {8, 264, 75, 25}, "Load"},
        {"Label1", "GroupBox1", {8, 24, 0, 0}, "Lowest point"},
        {"Label2", "GroupBox1", {8, 72, 0, 0}, "Range"},
        {"Edit1", "GroupBox1", {8, 40, 65, 21}, ""},
        {"Edit2", "GroupBox1", {8, 88, 65, 21}, ""},
        {"CheckBox1", "GroupBox1", {8, 120, 97, 17}, "don't simulate"},
        {"Chart1", "TabSheet2", {0, 8, 521, 250}, {}},
        {"Button2", "TabSheet2", {0, 264, 75, 25}, "Simulasi"},
        {"Button3", "TabSheet2", {216, 264, 75, 25}, "Stop"},
        {"Button4", "TabSheet2", {448, 264, 75, 25}, "Reset"},
        {"Chart2", "TabSheet3", {8, 8, 513, 297}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* widget = child(c.name);
        // Ends the test on a missing component, since the lines below dereference the pointer.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), c.parent);
        EXPECT_EQ(widget->pos(), c.geometry.topLeft());
        // Labels size to their text, and the check box widens for it, as the
        // fallback for the designed font may be wider.
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget)) {
            EXPECT_GE(widget->width(), widget->sizeHint().width());
            EXPECT_GE(widget->width(), c.geometry.width());
        } else {
            EXPECT_EQ(widget->size(), c.geometry.size());
        }
        // Stays null for a widget that matches none of the casts below. Qt compares null and empty
        // strings as equal, so this still fits the {} entries in the table.
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            caption = button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            caption = label->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            caption = box->title();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            caption = edit->text();
        EXPECT_EQ(caption, c.caption);
    }

    auto* pages = child<QTabWidget>("PageControl1");
    const char* const pageNames[] = {"TabSheet1", "TabSheet2", "TabSheet3"};
    const char* const captions[] = {"Setting", "Voltage", "Degree"};
    // The loop below uses three pages by index, so a wrong count has to stop the test here.
    ASSERT_EQ(pages->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), pageNames[i]);
        EXPECT_EQ(pages->tabText(i), captions[i]);
        // Three tabs of 176 pixels take 528, which fits in the 535 of the page control without
        // scroll buttons.
        EXPECT_EQ(pages->tabBar()->tabRect(i).width(), 176);
    }

    auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    auto* dialog = child<QFileDialog>("OpenDialog1");
    EXPECT_EQ(dialog->nameFilters(), QStringList{"text (*.txt)"});
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
}

TEST_F(WindowDesign, StartsOnSettingWithEmptyBoxesAndInertDataPages) {
    auto* pages = child<QTabWidget>("PageControl1");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "");
    EXPECT_EQ(child<QLineEdit>("Edit2")->text(), "");
    EXPECT_FALSE(child<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(form->view().isTimerRunning());

    // The data pages' tabs stay selectable, but their controls take no input.
    for (int index : {1, 2}) {
        EXPECT_TRUE(pages->tabBar()->isTabEnabled(index));
        clickTab(index);
        EXPECT_EQ(pages->currentIndex(), index);
        // The page itself is disabled, not its tab, so the user can look at it before a file is
        // loaded.
        EXPECT_FALSE(pages->widget(index)->isEnabled());
    }
    clickTab(1);
    // With a file loaded this same click starts the timer. Here the button sits on a disabled
    // page, so the click must neither start playback nor raise a report.
    click("Button2");
    EXPECT_FALSE(form->view().isTimerRunning());
    EXPECT_TRUE(reports.empty());
}

}  // namespace

namespace {

// A button disabled in its own right is greyed as Qt draws any disabled
// button, on an enabled page as on a disabled one; a disabled page draws its
// controls as usual.
TEST_F(WindowDesign, ButtonsDisabledInTheirOwnRightAreGreyedEvenOnADisabledPage) {
    using Control = measurement::MainView::Control;
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    // The expected look follows buttonEnabled alone, whatever the page's state. The fourth
    // combination, both enabled, is the reference image itself.
    struct Case {
        bool pageEnabled;
        bool buttonEnabled;
        bool drawnEnabled;
    };
    const Case cases[] = {
        {true, false, false},
        {false, true, true},
        {false, false, false},
    };
    const std::pair<const char*, Control> buttons[] = {
        {"Button2", Control::Button2}, {"Button3", Control::Button3}, {"Button4", Control::Button4}};
    for (const auto& [name, control] : buttons) {
        // Both reference images need an enabled page, and the last case of the previous button
        // leaves it disabled.
        form->view().setEnabled(Control::TabSheet2, true);
        form->view().setEnabled(control, true);
        const QImage enabled = child(name)->grab().toImage();
        form->view().setEnabled(control, false);
        const QImage greyed = child(name)->grab().toImage();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << name << (c.pageEnabled ? "" : " on a disabled page")
                                            << (c.buttonEnabled ? "" : " disabled"));
            form->view().setEnabled(Control::TabSheet2, c.pageEnabled);
            form->view().setEnabled(control, c.buttonEnabled);
            const QImage drawn = child(name)->grab().toImage();
            // The two comparisons together also catch a third look. For {false, true, true} the
            // grab must equal the enabled image and differ from the greyed one; matching neither
            // would fail.
            EXPECT_EQ(drawn == enabled, c.drawnEnabled);
            EXPECT_EQ(drawn == greyed, !c.drawnEnabled);
        }
        // The last case leaves the button disabled. All three must be enabled again before the
        // whole page is grabbed below.
        form->view().setEnabled(control, true);
    }

    // The whole page, its chart too.
    form->view().setEnabled(Control::TabSheet2, true);
    // Serves as the reference twice: the disabled page must match it, and the page with its
    // buttons disabled must not.
    const QImage page = child("TabSheet2")->grab().toImage();
    form->view().setEnabled(Control::TabSheet2, false);
    EXPECT_TRUE(child("TabSheet2")->grab().toImage() == page) << "the disabled page looks different";

    // As "don't simulate" leaves them.
    form->view().setEnabled(Control::TabSheet2, true);
    // The check box is on the first page, so that page is brought up for the click, and the second
    // one again for the grab.
    child<QTabWidget>("PageControl1")->setCurrentIndex(0);
    click("CheckBox1");
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    for (const auto& [name, control] : buttons)
        EXPECT_FALSE(child(name)->isEnabled()) << name;
    EXPECT_FALSE(child("TabSheet2")->grab().toImage() == page) << "the buttons look usable";
}

}  // namespace

namespace {

// What a desktop shows in its task bar and window list, down to 16 pixels.
TEST_F(WindowDesign, WindowCarriesTheProgramsIconDownTo16Pixels) {
    const QIcon icon = form->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    for (const int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        // The ratio of 1.0 keeps the image at the asked number of pixels on a scaled screen too.
        const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        // QIcon may return a smaller pixmap than asked but does not enlarge one, so this fails if
        // no large enough image exists. It also keeps the pixel loops within bounds.
        ASSERT_EQ(image.size(), QSize(size, size));
        QSet<QRgb> colours;
        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                colours.insert(image.pixel(x, y));
                // The comparison adds 1 for each fully opaque pixel. At size 16 at least 128 of
                // the 256 pixels must be opaque.
                opaque += qAlpha(image.pixel(x, y)) == 255;
            }
        EXPECT_GE(opaque, size * size / 2);
        EXPECT_GE(colours.size(), 4);  // a panel, a chart, a trace
    }
    // The file dialog and the progress of a Load are the window's own.
    EXPECT_EQ(child<QFileDialog>("OpenDialog1")->windowIcon().cacheKey(), icon.cacheKey());
}

}  // namespace
