#include "platform/qt/host_menu_bar.h"

#include <QAction>
#include <QMenu>

namespace tessaril {

HostMenuBar::HostMenuBar(const MenuTemplate* tmpl, std::function<void(int)> choose, QWidget* parent)
    : QMenuBar(parent), choose_(std::move(choose)) {
  // Our own bar in the host window, never the platform's global one: each screen has its own.
  setNativeMenuBar(false);
  if (tmpl == nullptr) return;
  for (const MenuNode& node : tmpl->popups) {
    if (node.rightJustified) {
      if (rightBar_ == nullptr) {
        rightBar_ = new QMenuBar(this);
        rightBar_->setNativeMenuBar(false);
        setCornerWidget(rightBar_, Qt::TopRightCorner);
      }
      addPopup(node, rightBar_, nullptr, rightBar_);
    } else {
      addPopup(node, this, nullptr, this);
    }
  }
}

void HostMenuBar::addPopup(const MenuNode& node, QWidget* owner, QMenu* into, QMenuBar* bar) {
  const QString text = QString::fromStdString(node.text);
  if (!node.isPopup()) {
    QAction* action = into != nullptr ? into->addAction(text) : bar->addAction(text);
    const int id = node.id;
    connect(action, &QAction::triggered, this, [this, id] { choose_(id); });
    items_[id] = action;
    return;
  }
  QMenu* menu = new QMenu(text, owner);
  for (const MenuNode& child : node.children) addPopup(child, menu, menu, bar);
  if (into != nullptr) {
    into->addMenu(menu);
  } else {
    bar->addMenu(menu);
  }
}

void HostMenuBar::syncEnabled(const Menu& menu) {
  for (const auto& [id, action] : items_) action->setEnabled(menu.isEnabled(id));
}

QAction* HostMenuBar::item(int id) const {
  const auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second;
}

}  // namespace tessaril
