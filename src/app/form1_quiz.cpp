// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz flow: Form1's handlers that lead from the start screen through the
// problems to the end banner. Its state is the controls' flags and texts; no
// handler checks it, because hidden and disabled hotspots raise no click.
#include "form1.h"

#include "accessiblecontrol.h"
#include "label.h"
#include "picturebox.h"
#include "problemcatalogue.h"

#include <QCoreApplication>

void Form1::Label4_Click()
{
    Label4->hide();
    Label5->hide();
    Label3->hide();
    Label1->hide();
    Label6->show();
    Picture1->show();
    Picture2->show();
    Label2->show();
    Label7->show();
    Label10->show();
    Label11->show();
    AccessibleControl::announce(Label6);
}

void Form1::Label10_Click()
{
    Label10->setEnabled(false);
    Picture1->clear();
    Picture1->setEnabled(false);
    Label2->setEnabled(false);
    if (const auto answer = ProblemCatalogue::AnswerText(Label8->text()))
        Label9->setText(*answer);
    Label9->show();
    Label7->setEnabled(true);
    AccessibleControl::announce(Label9);
}

void Form1::Label7_Click()
{
    Label7->setEnabled(false);
    Picture1->clear();
    Label9->hide();
    Label9->setText(QString());

    // The counter only ever holds what this handler wrote, so it always reads
    // as a number; a text that does not is taken as 0 rather than trusted.
    const QString counter = QString::number(Label8->text().toLongLong() + 1);
    Label8->setText(counter);

    // Character for character, like the catalogue's look-ups.
    if (counter == ProblemCatalogue::endCounter()) {
        Label9->show();
        Label6->setText(QString());
        Label10->hide();
        Label2->hide();
        Label12->show();
        AccessibleControl::announce(Label12);
    } else if (const auto problem = ProblemCatalogue::ProblemText(counter)) {
        Label6->setText(*problem);
        AccessibleControl::announce(Label6);
    }

    Picture1->setEnabled(true);
    Label2->setEnabled(true);
    Label10->setEnabled(true);
}

void Form1::Label5_Click()
{
    // exit(), not quit(): the program ends at once, and no window is asked
    // to close.
    QCoreApplication::exit(0);
}

void Form1::Label11_Click()
{
    QCoreApplication::exit(0);
}
