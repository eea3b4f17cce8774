// A window's menu bar built from its template: the one place templates become Qt menus.
#pragma once

#include <QMenuBar>
#include <functional>
#include <map>

#include "platform/menu.h"

class QAction;
class QMenu;

namespace tessaril {

class HostMenuBar : public QMenuBar {
 public:
  // Choosing an item calls `choose` with its command id.
  HostMenuBar(const MenuTemplate* tmpl, std::function<void(int)> choose, QWidget* parent);

  // Item enabled states from the model's menu.
  void syncEnabled(const Menu& menu);
  QAction* item(int id) const;
  // The right-justified popups ("Help") live in a small menu bar of their own in the right
  // corner, since QMenuBar has no right-justified items; null when there are none.
  QMenuBar* rightBar() const { return rightBar_; }

 private:
  void addPopup(const MenuNode& node, QWidget* owner, QMenu* into, QMenuBar* bar);

  std::function<void(int)> choose_;
  std::map<int, QAction*> items_;
  QMenuBar* rightBar_ = nullptr;
};

}  // namespace tessaril
