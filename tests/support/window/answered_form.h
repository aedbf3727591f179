// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "mainwindow/tform1.h"

// The window whose file dialog is answered directly with `answer` while it
// holds a file name, and runs as usual otherwise. A folder or a device cannot
// be picked in the dialog, but can reach the program in other ways.
class AnsweredForm : public TForm1 {
public:
    std::optional<std::string> answer;

    std::optional<std::string> chooseFile() override { return answer ? answer : TForm1::chooseFile(); }
};
