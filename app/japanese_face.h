// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavelin {

// Says on standard error, in Japanese and English, when the game's texts
// would be drawn in a face without Japanese characters, and which package
// brings the face. The game starts anyway: only a broken installation lacks
// it, and the board can still be played.
void SayIfNoJapaneseFace();

}  // namespace kavelin
