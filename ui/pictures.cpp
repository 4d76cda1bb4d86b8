#include "ui/pictures.h"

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

}  // namespace

QPixmap BoardPixmap(qreal devicePixelRatio) {
  if (AtDesignScale(devicePixelRatio)) return QPixmap(":/board.png");
  return OnDevicePixels(art::DrawBoard(devicePixelRatio), devicePixelRatio);
}

QPixmap PiecePixmap(int side, qreal devicePixelRatio) {
  if (AtDesignScale(devicePixelRatio)) return QPixmap(side == kHuman ? ":/human.png" : ":/computer.png");
  return OnDevicePixels(art::DrawPiece(side, devicePixelRatio), devicePixelRatio);
}

QPixmap ProgramIconPixmap(qreal devicePixelRatio) {
  if (AtDesignScale(devicePixelRatio)) return QPixmap(":/icon.png");
  const int size = static_cast<int>(std::lround(art::kIconSize * devicePixelRatio));
  return OnDevicePixels(art::DrawIcon(size), devicePixelRatio);
}

QIcon ProgramIcon() {
  QIcon icon(QPixmap(":/icon.png"));
  // The sizes a window manager asks for; the launcher's come from the
  // installed icon theme.
  for (int size : {16, 48, 64}) icon.addPixmap(QPixmap::fromImage(art::DrawIcon(size)));
  return icon;
}

}  // namespace kavelin
