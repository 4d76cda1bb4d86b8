// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the program's windows meet the frames the desktop puts around them.
// On X11 a window manager frames a window only once it is mapped, unless it
// is asked for the frame in advance; with no window manager there is no
// frame at all. On Wayland the compositor places every window, and the
// toolkit may draw the title bar itself, with boxes of its own choosing.

#include <QSize>

class QDialog;
class QWidget;

namespace kavelin {

// Keeps the outer size of `window`, frame included, at `outer`: from the
// first frame on where the desktop tells the frame in advance, and from the
// moment it turns up otherwise. After that the size is the user's:
// maximising, restoring and dragging the frame are left alone. Call it
// before the window is first shown.
void KeepOuterSize(QWidget& window, QSize outer);

// Moves a top-level window that is about to be shown, or is on show, to the
// middle of its screen, frame included. Call it from its showEvent. A window
// manager that tells no frame before mapping is taken to frame the window as
// it framed the window's parent, and the window is centred again once its own
// frame turns up, if that differs. On Wayland, where the compositor places
// windows, this does nothing.
void CentreOnScreen(QWidget& window);

// Fits a modal box of fixed size to the title bar the desktop or the toolkit
// draws on it: the box is made wide enough for its whole title beside the
// bar's buttons wherever a bar is drawn; a maximised box is given back its
// own size; and on Wayland, where the compositor may draw a minimise box the
// program cannot take away and gives the keyboard to the blocked window on a
// click, the box comes back in front with the keyboard whenever its blocked
// window is given it. On X11 the keys a blocked window is given, before the
// window manager hands the keyboard on to the box, go to the box. Call it
// from its showEvent, after the box has its size.
// With no window manager on X11 this does nothing.
void KeepFixedBoxOpen(QDialog& box);

// Chooses, before the application starts, the window system that frames the
// program's windows best where a desktop offers two. GNOME on Wayland draws
// no title bar for a Wayland window and places a Wayland dialog like any
// window, while on its Xwayland it draws its own bar and centres a dialog
// over its window. KDE on Wayland draws the bar of a Wayland window itself
// and tells the window nothing of its height, so the window would stand
// taller than its outer size, while on its Xwayland it tells the frame and
// lets the window stand where it asks. Both, as they come, keep their
// Xwayland at the screen's own density and tell X11 programs that density,
// so the program is as crisp there: on both the program takes Xwayland. An explicit
// QT_QPA_PLATFORM is left as it is.
void ChooseWindowSystem();

}  // namespace kavelin
