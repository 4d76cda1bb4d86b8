// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace kavelin {

// Ends the program's event loop, and every loop nested in it, the moment
// `window` is closed, however: a close button, a menu item, the window
// manager's close. The toolkit's own quit on the last window's close is
// posted for later and dropped when another window shows or a loop starts
// in the meantime, as the About box does when taken in the same moment;
// this one is not. A window merely hidden or minimised does not count, and
// no loop started after the close runs.
void QuitWhenClosed(QWidget& window);

}  // namespace kavelin
