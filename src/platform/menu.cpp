#include "platform/menu.h"

namespace tessaril {

namespace {

bool holds(const std::vector<MenuNode>& nodes, int id) {
  for (const MenuNode& node : nodes) {
    if (node.isPopup() ? holds(node.children, id) : node.id == id) return true;
  }
  return false;
}

}  // namespace

bool Menu::contains(int id) const {
  return template_ != nullptr && holds(template_->popups, id);
}

void Menu::setEnabled(int id, bool enabled) {
  if (!contains(id)) return;
  if (enabled) {
    grayed_.erase(id);
  } else {
    grayed_.insert(id);
  }
}

}  // namespace tessaril
