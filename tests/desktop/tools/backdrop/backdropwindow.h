// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A plain window in the Wayland desktop's colour that lies behind the board
// and tells, on its standard output, of every press that reaches it.
class BackdropWindow : public QWidget
{
    Q_OBJECT

public:
    explicit BackdropWindow(QRgb colour);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
