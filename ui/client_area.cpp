#include "ui/client_area.h"

#include "ui/board_accessibility.h"

namespace kavelin {

ClientArea::ClientArea() { InstallBoardAccessibility(); }

}  // namespace kavelin
