/*
 * Centres a window by its whole frame, title bar included, in the part of its screen left free by
 * taskbars.
 */
#include "ui/centre_on_screen.h"

#include <QScreen>

namespace kavelin {

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

}  // namespace kavelin
