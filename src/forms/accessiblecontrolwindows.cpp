// SPDX-License-Identifier: GPL-3.0-or-later
// AccessibleControl's part for Windows, where Qt speaks UI Automation.
#include "accessiblecontrol.h"

void AccessibleControl::notifyVisible(QWidget *, bool)
{
    // UI Automation clients ask a control's state when they need it, and Qt
    // tells them of each control that shows or hides: nothing is left over.
}
