// SPDX-License-Identifier: GPL-3.0-or-later

#include "page_button.h"

#include <QStyleOptionButton>

void PageButton::initStyleOption(QStyleOptionButton* option) const {
    QPushButton::initStyleOption(option);
    // Qt marks a widget that was itself disabled; one disabled only through
    // its page is not.
    if (isEnabled() || testAttribute(Qt::WA_ForceDisabled))
        return;
    option->state |= QStyle::State_Enabled;
    option->palette.setCurrentColorGroup(isActiveWindow() ? QPalette::Active : QPalette::Inactive);
}
