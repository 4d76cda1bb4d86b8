// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace kavelin::test_support {

// The window of the X display named by DISPLAY that keys go to now, or 0.
unsigned long KeyboardFocus();

}  // namespace kavelin::test_support
