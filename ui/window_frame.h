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
// middle of its screen, frame included. Call it from its showEvent. On
// Wayland, where the compositor places windows, this does nothing.
void CentreOnScreen(QWidget& window);

// Fits a modal box of fixed size to the title bar the toolkit draws on
// Wayland, which has minimise and maximise boxes the program cannot take
// away: the box is made wide enough for its whole title between them, and
// minimising it leaves it open in front of its window; being of fixed size,
// it keeps its size when maximised, and opens again unmaximised. Call it
// from its showEvent, after the box has its size. Elsewhere this does
// nothing.
void KeepFixedBoxOpen(QDialog& box);

}  // namespace kavelin
