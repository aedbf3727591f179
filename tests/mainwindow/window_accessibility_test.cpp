// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QCheckBox>

#include "window_test.h"

namespace {

class WindowAccessibility : public WindowTest {};

TEST_F(WindowAccessibility, EveryControlIsNamedForAssistiveTools) {
    struct Case {
        const char* widget;
        QString name;
        QAccessible::Role role;
    };
    // The names are what a screen reader speaks, so the edit boxes, which have no text of their
    // own to serve as a name, need one too. Changing a caption in the window means changing it
    // here.
    const Case cases[] = {
        {"TabSheet1", "Setting", QAccessible::Client},
        {"TabSheet2", "Voltage", QAccessible::Client},
        {"TabSheet3", "Degree", QAccessible::Client},
        {"GroupBox1", "Device", QAccessible::Grouping},
        {"Button1", "Load", QAccessible::Button},
        {"Edit1", "Lowest point", QAccessible::EditableText},
        {"Edit2", "Range", QAccessible::EditableText},
        {"CheckBox1", "don't simulate", QAccessible::CheckBox},
        {"Button2", "Simulasi", QAccessible::Button},
        {"Button3", "Stop", QAccessible::Button},
        {"Button4", "Reset", QAccessible::Button},
        {"Chart1", "Pengukuran Dalam Tegangan", QAccessible::Client},
        {"Chart2", "Pengukuran Dalam Derajat", QAccessible::Client},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        // Qt owns the returned interface and keeps it in its cache, so the test does not delete
        // it.
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(child(c.widget));
        // Ends the whole test rather than one case, because the lines below dereference the
        // pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->text(QAccessible::Name), c.name);
        EXPECT_EQ(control->role(), c.role);
    }
    // A chart's picture is described in words too.
    for (const char* chart : {"Chart1", "Chart2"})
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(child(chart))->text(QAccessible::Description).isEmpty())
            << chart;
}

// An assistive tool toggles the box without a click.
TEST_F(WindowAccessibility, ToggleActionOfTheCheckBoxActsAsAClick) {
    // A widget inside a disabled page reports itself disabled, so the page is enabled first;
    // otherwise the check of Button2 below could pass without the toggle having done anything.
    form->view().setEnabled(measurement::MainView::Control::TabSheet2, true);
    QAccessible::queryAccessibleInterface(child("CheckBox1"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    // Both results are needed: the box has to change its state and the window has to react to it,
    // as it would to a mouse click.
    EXPECT_TRUE(child<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(child("Button2")->isEnabled());
}

}  // namespace
