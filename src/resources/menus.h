// The menus of the resource script: MENUM, MENU0..MENU9, MENU_1..MENU_3.
#pragma once

#include <string_view>
#include <vector>

#include "platform/menu.h"

namespace tessaril {

// The menu with that resource name; every name the program uses exists.
const MenuTemplate& menuResource(std::string_view name);
const std::vector<MenuTemplate>& allMenus();

}  // namespace tessaril
