#include "nametools/tool_row_actions.h"

#include "shell/catalog_grid_interaction.h"

ToolPlayerHooks &toolPlayerHooks() {
  static ToolPlayerHooks hooks;
  return hooks;
}

bool RunToolRowAction(int action, bool enter, const QStringList &files) {
  const ToolPlayerHooks &h = toolPlayerHooks();
  const QString first = files.value(0);
  switch (action) {
  case GridActionEditCell:
    return enter;
  case GridActionWinampPlay:
  case GridActionWinampQueue:
    if (h.external && !files.isEmpty())
      h.external(files, action == GridActionWinampQueue);
    break;
  case GridActionMediaPlayerPlay:
    if (h.mediaPlayerPlay && !first.isEmpty())
      h.mediaPlayerPlay(first);
    break;
  case GridActionMediaPlayerQueue:
    if (h.mediaPlayerQueue && !files.isEmpty())
      h.mediaPlayerQueue(files);
    break;
  case GridActionInternalPlay:
    if (h.builtInPlay && !first.isEmpty())
      h.builtInPlay(first);
    break;
  case GridActionInternalQueue:
    if (h.builtInQueue && !files.isEmpty())
      h.builtInQueue(files);
    break;
  default:
    break; // 7 (AIMP) and 8 (nothing)
  }
  return false;
}
