// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formdriver.h"
#include "padstrokes.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QWindow>

// The quiz screen with a fresh pad, and a pointer that talks to the window
// as the platform does: with any buttons, and with keys held on moves too,
// which QTest's helpers cannot send.
class Pad
{
public:
    FormDriver d;
    PictureBox *pad = nullptr;
    QImage blank;

    Pad()
    {
        d.play();
        pad = d.control<PictureBox>("Picture1");
        blank = pad->image();
    }

    QImage image() const { return pad->image(); }
    QPointF windowPos(const QPointF &padPos) const { return pad->mapTo(&d.form, padPos); }

    // What the window shows now: the window's backing store, which on this
    // platform is the screen, at the screen's density. Only what has been
    // repainted is there. A deep copy: an image sharing the store's pixels
    // would make the next repaint detach them and lose what it skips.
    QImage screen() const
    {
        QPaintDevice *device = d.form.backingStore()->paintDevice();
        if (device->devType() != QInternal::Image)
            qFatal("the backing store is not an image");
        return static_cast<const QImage *>(device)->copy().convertToFormat(QImage::Format_RGB32);
    }

    // The part of a window capture that the pad covers, at the pad image's size.
    QImage padArea(const QImage &screen) const
    {
        const qreal ratio = d.form.devicePixelRatioF();
        const QRect area(QPointF(pad->pos()).toPoint() * ratio, pad->size() * ratio);
        QImage part = screen.copy(area);
        part.setDevicePixelRatio(ratio);
        return part;
    }

    void run(const Steps &steps, Qt::KeyboardModifiers modifiers = {})
    {
        for (const Step &step : steps) {
            if (step.type == QEvent::MouseButtonPress) {
                m_held |= step.button;
                // Far apart in time: two presses never make a double click.
                QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval + 1;
            } else {
                if (step.type == QEvent::MouseButtonRelease)
                    m_held &= ~Qt::MouseButtons(step.button);
                ++QTest::lastMouseTimestamp;
            }
            QWindow *window = d.form.windowHandle();
            const QPointF at = windowPos(step.at);
            qt_handleMouseEvent(window, at, window->mapToGlobal(at), m_held, step.button, step.type,
                                modifiers, QTest::lastMouseTimestamp);
            QCoreApplication::processEvents();
        }
    }

    void draw(const QList<QPointF> &path, Qt::KeyboardModifiers modifiers = {})
    {
        run(stroke(path), modifiers);
    }

private:
    Qt::MouseButtons m_held;
};
