// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

// A push button on a page that may be disabled as a whole. While only its page
// disables it, it is drawn as usual: the page takes no input but still shows
// its controls. Disabled in its own right it is greyed as Qt draws any
// disabled button, on a disabled page too.
class PageButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void initStyleOption(QStyleOptionButton* option) const override;
};
