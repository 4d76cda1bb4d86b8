// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main window's area below the menu bar, holding every control in fixed
// pixels. A screen reader finds in it every control but the pictures, which
// the board's squares stand for.

#include <QWidget>

namespace kavelin {

class ClientArea final : public QWidget {
  Q_OBJECT

 public:
  ClientArea();
};

}  // namespace kavelin
