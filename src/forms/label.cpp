// SPDX-License-Identifier: GPL-3.0-or-later
#include "label.h"

#include "accessiblecontrol.h"

#include <QMouseEvent>

// Turns a left press and release into one click. The press sets m_leftDown; the release clears it
// and emits clicked() if the pointer is still inside, while hiding or disabling the label in
// between drops the press. Showing and hiding are also passed on to AccessibleControl, after
// QLabel has handled them.
Label::Label(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::NoFocus);
}

void Label::setForeColor(const QColor &color)
{
    // The same whether the window is active or the label disabled.
    QPalette palette = this->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, color);
    setPalette(palette);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    event->accept();
}

void Label::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release whose press was dropped, or never came, ends here.
    if (event->button() != Qt::LeftButton || !m_leftDown)
        return;
    m_leftDown = false;
    // The position is rounded first: in a label 100 pixels wide, x = 99.4 becomes 99 and clicks,
    // 99.6 becomes 100 and does not.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void Label::changeEvent(QEvent *event)
{
    // A label hidden or disabled in the middle of a press must not click
    // when it comes back.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_leftDown = false;
    QLabel::changeEvent(event);
}

void Label::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    AccessibleControl::notifyVisible(this, true);
}

void Label::hideEvent(QHideEvent *event)
{
    m_leftDown = false;
    QLabel::hideEvent(event);
    AccessibleControl::notifyVisible(this, false);
}
