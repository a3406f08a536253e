/*
 * Each close handler hides the popup objects it has and sets the shared close_delay to 1, even
 * when none were found.
 */
#include "stage/popups.h"

#include "platform/scene/engine_view.h"
#include "state/inisial.h"

namespace gu {

void Close_Popup::ClosePopup() {
  popup = find("Get_Popup");
  if (popup) popup->hide();
  pop_item = find("Item");
  if (pop_item) pop_item->hide();
  Inisial::close_delay = 1;
}

void Error_Close::setUp() {
  error_popup = find("Error_Popup");
}

void Error_Close::ClosePopup() {
  if (error_popup) error_popup->hide();
  Inisial::close_delay = 1;
}

}  // namespace gu
