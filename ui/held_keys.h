// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A screen reader's bridge in the toolkit holds every key that comes to a
// window from the window system until the reader has looked at it, then hands
// it on to that window, or drops it when the reader kept it for itself. A key
// whose window is gone by then is never freed; a closed box that is kept
// alive, on the other hand, can still be read: the reader may handle a focus
// change of the box late, after the next box has opened. So a closed box goes
// as soon as nothing of it can still be held.

class QWidget;

namespace kavelin {

// Deletes `box`, a top-level widget, once it is hidden, every key that came
// to its window has reached the window and every key pressed in it has been
// released. Where that cannot be known (the bridge began to hold keys after
// this call) or never comes (the reader kept a key), the box stays, for its
// owner to delete.
void DeleteOnceNoKeyIsHeld(QWidget& box);

}  // namespace kavelin
