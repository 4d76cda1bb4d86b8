// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's Japanese face: the proportional Gothic the game was drawn for,
// then the proportional Japanese Gothics a desktop may have instead.

#include <QFont>

namespace kavelin {

// `pixels` is the character height. Characters the face lacks are not
// taken from another face.
QFont GameFont(int pixels, bool bold = false, bool underline = false);

}  // namespace kavelin
