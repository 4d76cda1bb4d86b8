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

QIcon ProgramIcon(qreal devicePixelRatio) {
  // Drawing is kept off the start-up path at 96 dpi: the 32-pixel icon is
  // all a window manager needs, and the launcher's come from the icon theme.
  QIcon icon(QPixmap(":/icon.png"));
  if (!AtDesignScale(devicePixelRatio)) icon.addPixmap(ProgramIconPixmap(devicePixelRatio));
  return icon;
}

}  // namespace kavelin
