#pragma once

#include "language/table_block.h"

class QWidget;

// The texts of the two file-name tools: file name to tag (section "FileNameToTag") and tag to
// file name (section "TagToFileName"), with the two trim items of section "DelSpaces". The caption
// bar of a panel is its label named <panel>Caption. The popups' items copy the menus' captions;
// their player submenus copy the main window's player items.
const LanguageTableBlock &FileNameToTagTexts();
const LanguageTableBlock &TagToFileNameTexts();

void ApplyFileNameToTagTexts(QWidget *window);
void ApplyTagToFileNameTexts(QWidget *window);
