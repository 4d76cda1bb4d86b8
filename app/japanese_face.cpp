// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/japanese_face.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QList>

#include <cstdio>

#include "ui/game_font.h"

namespace kavelin {

// Call only once the application object exists; Qt's font database needs it.
void SayIfNoJapaneseFace() {
  // QFontInfo gives the family that font matching settled on, not the one requested, so a silent
  // substitute is what gets checked.
  const QString face = QFontInfo(GameFont(12)).family();
  if (QFontDatabase::writingSystems(face).contains(QFontDatabase::Japanese)) return;
  std::fputs(
      "Kavelin: 日本語のフォントが見つからないため、文字が表示されません。"
      "fonts-ipafont-gothic パッケージを入れてください。\n"
      "Kavelin: no Japanese font found, so the texts cannot be shown. "
      "Install the package fonts-ipafont-gothic.\n",
      stderr);
}

}  // namespace kavelin
