// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The style of the game's windows: the platform's own, with two of its icons
// found without the cost the style itself would pay at start-up. The Close
// button's glyph comes as CloseGlyph finds it. The menu bar's overflow
// button, shown only on a window too narrow for its menus, gets its icon
// when it is first drawn; asking the style for it at once would have the
// toolkit load every image plugin to learn the file's format.

#include <QProxyStyle>

namespace kavelin {

class WindowStyle final : public QProxyStyle {
  Q_OBJECT

 public:
  // Wraps the application's default style; for QApplication::setStyle.
  WindowStyle();

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override;
};

}  // namespace kavelin
