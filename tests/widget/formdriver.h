// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "designgeometry.h"
#include "form1.h"
#include "label.h"
#include "picturebox.h"
#include "problemcatalogue.h"

#include <QPoint>
#include <QString>
#include <QTest>
#include <QWindow>

// Drives the real Form1 through its window, as the platform would: presses
// land where Qt's own hit-testing sends them, so a hidden or covered control
// is never "clicked" by mistake.
class FormDriver
{
public:
    Form1 form;

    FormDriver()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the window was not exposed");
    }

    template <typename T = Label> T *control(const char *name) const
    {
        auto *found = form.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    QString text(const char *name) const { return control(name)->text(); }
    QString counter() const { return text("Label8"); }

    // The centre of a control, in window coordinates.
    QPoint centreOf(const char *name) const
    {
        QWidget *widget = form.findChild<QWidget *>(QString::fromLatin1(name));
        return widget->mapTo(&form, widget->rect().center());
    }

    // What lies at a window point, for a failure to name: the bare board, or
    // the topmost control there with its place in the window as the program
    // has it and as the design does.
    QString describeAt(const QPoint &windowPos) const
    {
        const QWidget *hit = form.childAt(windowPos);
        const QString at = QStringLiteral("at %1, %2 ").arg(windowPos.x()).arg(windowPos.y());
        if (!hit)
            return at + QStringLiteral("the bare board");
        const QByteArray name = hit->objectName().toLatin1();
        const QRect place(hit->mapTo(&form, QPoint(0, 0)), hit->size());
        QString said = at + QStringLiteral("%1, which the window has at %2")
                                .arg(hit->objectName(),
                                     DesignGeometry::describe(DesignGeometry::twipsOf(place)));
        if (DesignGeometry::find(name.constData()))
            said += QStringLiteral(" and the design at %1")
                        .arg(DesignGeometry::describe(
                            DesignGeometry::twipsOf(DesignGeometry::inWindow(name.constData()))));
        return said;
    }

    void click(const QPoint &windowPos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::mouseClick(form.windowHandle(), button, modifiers, windowPos);
    }
    void click(const char *name) const { click(centreOf(name)); }

    void play() const { click("Label4"); }
    void showAnswer() const { click("Label10"); }
    void next() const { click("Label7"); }
    // Through the remaining answers to the end banner; no more clicks than
    // there are problems, should the end never come.
    void answerToTheEnd() const
    {
        const QString end = ProblemCatalogue::endCounter();
        for (int n = 0; n < ProblemCatalogue::PROBLEM_COUNT && counter() != end; ++n) {
            showAnswer();
            next();
        }
    }
};
