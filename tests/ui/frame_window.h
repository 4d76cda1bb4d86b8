// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace kavelin::test_support {

// The window of the X display named by DISPLAY that holds `window` among the
// root's children: the frame a window manager put around it, or `window`
// itself when nothing frames it; 0 if it is gone.
unsigned long FrameWindow(unsigned long window);

}  // namespace kavelin::test_support
