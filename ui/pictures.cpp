#include "ui/pictures.h"

#include "core/board.h"

namespace kavelin {

QPixmap BoardPixmap() { return QPixmap(":/board.png"); }

QPixmap PiecePixmap(int side) { return QPixmap(side == kHuman ? ":/human.png" : ":/computer.png"); }

QPixmap ProgramIconPixmap() { return QPixmap(":/icon.png"); }

QIcon ProgramIcon() { return QIcon(ProgramIconPixmap()); }

}  // namespace kavelin
