// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/game_font.h"

#include <QStringList>

namespace kavelin {

QFont GameFont(int pixels, bool bold, bool underline) {
  QFont font;
  // fontconfig maps neither of the first two names to anything on its own,
  // so the substitutes are asked for by name.
  font.setFamilies({"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "TakaoPGothic", "VL PGothic",
                    "Noto Sans CJK JP"});
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  // Every text is drawn in the one face found. Merging other faces in for
  // characters it lacks would have the toolkit ask fontconfig, for each
  // script in each text, which faces could stand in; the face lacks none of
  // the game's characters.
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

}  // namespace kavelin
