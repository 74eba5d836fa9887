// The resource formats the icon menu reads: the standard menu template
// (RT_MENU) and the toolbar resource (RT_TOOLBAR) that numbers a command's
// image. Portable: the parsers take the resource's bytes.
#pragma once

#include "afx/afxtypes.h"

#include <cstddef>
#include <string>
#include <vector>

// Item flags of the template that shape the tree; the others are MF_* flags
// passed on to the menu as they are.
enum : UINT {
    MENU_TEMPLATE_POPUP = 0x0010, // MF_POPUP: children follow, no command id
    MENU_TEMPLATE_END = 0x0080,   // MF_END: the last item of its level
};

struct MenuTemplateItem {
    UINT flags = 0;      // without MENU_TEMPLATE_END
    UINT id = 0;         // 0 for pop-ups and separators
    std::u16string text; // the template's UTF-16 text
    std::vector<MenuTemplateItem> children; // a pop-up's items
};

// Parses a standard menu template (version 0) into its top level. False, with
// items empty, for another version, a template that ends before its last level
// does, or pop-ups nested deeper than a menu can be.
bool ParseMenuTemplate(const BYTE* data, size_t size, std::vector<MenuTemplateItem>& items);

// The image number of the command's button in a toolbar resource: buttons
// count from 0, separators (id 0) take no image. -1 when the command has no
// button or the resource is not a version-1 toolbar.
int ToolbarImageNumber(const BYTE* data, size_t size, UINT commandId);
