#pragma once

// The window's pictures, made once and shared by every picture that shows
// them.

#include <QIcon>
#include <QPixmap>

namespace kavelin {

QPixmap BoardPixmap();
QPixmap PiecePixmap(int side);
QPixmap ProgramIconPixmap();
QIcon ProgramIcon();

}  // namespace kavelin
