// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A caption on the window: plain text (never markup) in its fore colour on a
// transparent background, word-wrapped with each line centred, cut off at its
// bottom edge. It takes every press inside its rectangle, with or without text, so that
// no press on it reaches the window behind, and raises clicked() for a
// left-button press and release inside it. A hidden or disabled label gets
// no mouse events at all, so it never raises a click.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent);

    // The text's colour, in every state of the window and the label.
    void setForeColor(const QColor &color);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_leftDown = false;
};
