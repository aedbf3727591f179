#pragma once

#include <optional>

#include <QString>

class QFileDialog;
class QWidget;

// OpenDialog1, the file-open dialog: lists the text files ("text (*.txt)"),
// and returns a typed name that does not exist all the same (opening it then
// reports it).
class OpenDialog {
public:
    // The dialog, a child of `window` named "OpenDialog1".
    explicit OpenDialog(QWidget* window);

    // Runs the dialog modally: the chosen file's absolute path, or nothing
    // when cancelled. From the second use on, the name box starts with the
    // full path chosen last.
    std::optional<QString> choose();

private:
    QFileDialog* dialog_;
    std::optional<QString> lastChoice_;
};
