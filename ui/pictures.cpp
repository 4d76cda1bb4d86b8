// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/pictures.h"

#include <QResource>

#include <cmath>

#include "assets/artwork.h"
#include "core/board.h"

namespace kavelin {
namespace {

bool AtDesignScale(qreal devicePixelRatio) { return std::abs(devicePixelRatio - 1) < 0.01; }

QPixmap OnDevicePixels(const QImage& drawn, qreal devicePixelRatio) {
  QPixmap pixmap = QPixmap::fromImage(drawn);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

// A carried picture at 96 dpi, `size` pixels: its pixels as unpacked at
// build time, read where they lie, so nothing is decoded; the PNG file
// should they be missing. Opaque pictures are unpacked as 0xffRRGGBB, the
// icon as 0xAARRGGBB.
QPixmap Carried(const QString& name, QSize size, bool opaque = true) {
  const QResource unpacked(":/unpacked/" + name + (opaque ? ".xrgb" : ".argb"));
  if (unpacked.isValid() && unpacked.compressionAlgorithm() == QResource::NoCompression &&
      unpacked.size() == qint64(size.width()) * size.height() * 4) {
    return QPixmap::fromImage(QImage(unpacked.data(), size.width(), size.height(),
                                     opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32));
  }
  return QPixmap(":/" + name + ".png");
}

}  // namespace

QPixmap BoardPixmap(qreal devicePixelRatio) {
  if (AtDesignScale(devicePixelRatio)) return Carried("board", {kBoardWidth, kBoardHeight});
  return OnDevicePixels(art::DrawBoard(devicePixelRatio), devicePixelRatio);
}

QPixmap PiecePixmap(int side, qreal devicePixelRatio) {
  if (AtDesignScale(devicePixelRatio)) {
    return Carried(side == kHuman ? "human" : "computer", {kSquareSize, kSquareSize});
  }
  return OnDevicePixels(art::DrawPiece(side, devicePixelRatio), devicePixelRatio);
}

QPixmap ProgramIconPixmap(qreal devicePixelRatio) {
  if (AtDesignScale(devicePixelRatio))
    return Carried("icon", {art::kIconSize, art::kIconSize}, false);
  const int size = static_cast<int>(std::lround(art::kIconSize * devicePixelRatio));
  return OnDevicePixels(art::DrawIcon(size), devicePixelRatio);
}

QIcon ProgramIcon(qreal devicePixelRatio) {
  // Drawing is kept off the start-up path at 96 dpi: the 32-pixel icon is
  // all a window manager needs, and the launcher's come from the icon theme.
  QIcon icon(ProgramIconPixmap(1));
  if (!AtDesignScale(devicePixelRatio)) icon.addPixmap(ProgramIconPixmap(devicePixelRatio));
  return icon;
}

}  // namespace kavelin
