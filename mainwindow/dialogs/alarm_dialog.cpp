// SPDX-License-Identifier: GPL-3.0-or-later

#include "alarm_dialog.h"

#include <cmath>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/number_format.h"
#include "typed_number.h"

namespace {

// Builds the form for an alarm's limits and turns its three texts into one answer. Each edit runs
// check(), which parses the fields through numberOf(), picks the first problem it meets and sets
// the stored answer, the problem text and the OK button together, so that the three agree. After
// is shown in seconds at a known rate but kept in samples, so the constructor divides by the rate
// and check() multiplies by it.
QLineEdit* field(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// A finite number in the user's notation, nothing for an empty text; false
// for anything else.
bool numberOf(const QString& typed, QChar decimal, std::optional<double>& number) {
    const QString text = typed.trimmed();
    // Cleared first, so that an empty or refused text leaves no earlier number behind; the caller
    // tells "empty" from "wrong" by the return value.
    number.reset();
    if (text.isEmpty())
        return true;
    // One leading plus is dropped before parsing, so "+5" is read as "5". Infinity and NaN are
    // refused like text that is no number.
    const std::optional<double> value = typedNumber(text.startsWith(u'+') ? text.sliced(1) : text, decimal);
    if (!value || !std::isfinite(*value))
        return false;
    number = value;
    return true;
}

}  // namespace

AlarmDialog::AlarmDialog(QWidget* parent, const std::optional<model::AlarmLimits>& limits,
                         std::optional<double> rate, QChar decimal)
    : QDialog(parent),
      rate_(rate),
      decimal_(decimal),
      above_(field("Above", this)),
      below_(field("Below", this)),
      after_(field("After", this)),
      problem_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setObjectName(QStringLiteral("AlarmDialog"));
    setWindowTitle(QStringLiteral("Alarm"));
    problem_->setObjectName(QStringLiteral("Problem"));
    problem_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Above (°C)"), above_);
    form->addRow(QStringLiteral("Below (°C)"), below_);
    form->addRow(rate_ ? QStringLiteral("After (seconds)") : QStringLiteral("After (samples)"), after_);
    // Runs after the rows are added, since labelForField() finds a label only then. After's
    // accessible name thereby carries the unit chosen for this rate.
    for (QLineEdit* edit : {above_, below_, after_}) {
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(edit)))
            edit->setAccessibleName(label->text());
        // Connected before the limits are filled in below, so a setText() that changes a field
        // already runs check(); problem_ and buttons_ must exist by then.
        connect(edit, &QLineEdit::textChanged, this, &AlarmDialog::check);
    }
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("An alarm once the degrees stay beyond a limit that long. "
                                           "Leave both limits empty for none."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const auto shown = [decimal](double value) { return chart::formatExact(value, decimal); };
    if (limits) {
        if (limits->above)
            above_->setText(shown(*limits->above));
        if (limits->below)
            below_->setText(shown(*limits->below));
        // A wait of 0 leaves the field empty, which check() reads back as 0. At 10 samples a
        // second, 20 samples are shown as 2.
        if (limits->after != 0)
            after_->setText(shown(rate_ ? limits->after / *rate_ : limits->after));
    }
    // With no limits to fill in, no textChanged has fired, and the problem label and OK still need
    // their first state.
    check();
}

void AlarmDialog::check() {
    std::optional<double> above;
    std::optional<double> below;
    std::optional<double> after;
    QString problem;
    // The chain stops at the first failure, so one problem shows at a time and later fields stay
    // unread. Equal limits are refused too: Below 30 with Above 30 is a problem.
    if (!numberOf(above_->text(), decimal_, above))
        problem = QStringLiteral("Above takes a number of degrees.");
    else if (!numberOf(below_->text(), decimal_, below))
        problem = QStringLiteral("Below takes a number of degrees.");
    else if (!numberOf(after_->text(), decimal_, after) || after.value_or(0) < 0)
        problem = rate_ ? QStringLiteral("After takes 0 or more seconds.")
                        : QStringLiteral("After takes 0 or more samples.");
    else if (above && below && !(*below < *above))
        problem = QStringLiteral("Below must lie under Above.");
    // Reset on each pass, so a problem or two empty limits leave no answer. After must be valid
    // even without limits, though its value is then dropped.
    limits_.reset();
    if (problem.isEmpty() && (above || below)) {
        // At 10 samples a second, 2 seconds become 20 samples. A finite After times the rate can
        // still overflow to infinity, hence the second test.
        const double samples = rate_ ? after.value_or(0) * *rate_ : after.value_or(0);
        if (std::isfinite(samples))
            limits_ = model::AlarmLimits{above, below, samples};
        else
            problem = QStringLiteral("After is too long.");
    }
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}
