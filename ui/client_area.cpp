// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/client_area.h"

#include "ui/board_accessibility.h"

namespace kavelin {

ClientArea::ClientArea() { InstallBoardAccessibility(); }

}  // namespace kavelin
