// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavelin {

// Keeps Alt pressed alone opening the menu bar while a screen reader
// listens to the keys. The toolkit's accessibility bridge then holds each
// key until the screen reader has answered and hands on a copy of it; the
// menu bar has already seen the real Alt, and the copy, when the answer
// comes after Alt's release, arms it a second time, so that the copied
// release closes the menu bar the real one opened. A player who taps Alt
// faster than the screen reader answers lost it every time. The copy of
// Alt's press is dropped; every other copied key goes on.
void KeepAltForTheMenuBar();

}  // namespace kavelin
