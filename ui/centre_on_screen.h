#pragma once

#include <QWidget>

namespace kavelin {

// Moves a shown top-level window to the middle of the screen it is on.
void CentreOnScreen(QWidget& window);

}  // namespace kavelin
