/*
 * Adds one to the UI system's mask count on enable and takes it back on disable.
 */
#include "platform/ui/rect_mask.h"

#include "platform/ui/ui_system.h"

namespace engine {

void RectMask::OnEnable() {
  if (UiSystem* ui = UiSystem::Find()) ui->CountMask(+1);
}

void RectMask::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->CountMask(-1);
}

}  // namespace engine
