#include "platform/qt/qt_host.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <string>

#include "platform/qt/canvas_view.h"
#include "platform/qt/first_paint_exit.h"
#include "platform/qt/host_menu_bar.h"

namespace tessaril {

// The real window: closing it through the system closes the main window in the model.
class QtHost::TopLevel : public QWidget {
 public:
  explicit TopLevel(QtHost& host)
      : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint),
        host_(host) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    host_.systemClose();
    event->accept();
  }

 private:
  QtHost& host_;
};

// What the host last built, to tell when the topmost window changed. A window opened where a
// closed one lived may reuse its address, so its caption, buttons and menu are compared too.
struct QtHost::Shown {
  const Window* window = nullptr;
  std::string caption;
  std::vector<std::pair<int, std::string>> buttons;
  std::vector<Rect> rects;
  const MenuTemplate* menu = nullptr;

  static Shown of(const Window* w) {
    Shown s;
    s.window = w;
    if (w == nullptr) return s;
    s.caption = w->caption();
    for (const PushButton& b : w->buttons()) {
      s.buttons.emplace_back(b.id, b.text);
      s.rects.push_back(b.rect);
    }
    s.menu = w->menu().menuTemplate();
    return s;
  }
  bool operator==(const Shown&) const = default;
};

QtHost::QtHost(WindowSystem& system)
    : system_(system), topLevel_(std::make_unique<TopLevel>(*this)) {
  layout_ = new QVBoxLayout(topLevel_.get());
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  client_ = new CanvasView(system_, topLevel_.get());
  layout_->addWidget(client_);
  if (auto* dialogs = dynamic_cast<QtDialogHost*>(&system_.dialogHost())) {
    dialogs->setClientArea(client_);
  }
  system_.setChangeListener([this] { afterEvent(); });
  afterEvent();
}

// The dialog host's pointer to the client area clears itself when the widget goes.
QtHost::~QtHost() {
  system_.setChangeListener({});
}

void QtHost::show() {
  afterEvent();
  exitAfterFirstPaintWhenAsked(*topLevel_);
  // Left to itself a window manager would cascade or centre the window.
  if (const QScreen* screen = topLevel_->screen()) {
    topLevel_->move(screen->availableGeometry().topLeft());
  }
  topLevel_->show();
}

void QtHost::setIcon(const Picture& icon) {
  topLevel_->setWindowIcon(QIcon(QPixmap::fromImage(pictureImage(icon))));
}

QWidget& QtHost::topLevel() {
  return *topLevel_;
}
QWidget& QtHost::clientArea() {
  return *client_;
}

void QtHost::afterEvent() {
  system_.runPendingPaints();
  refresh();
}

void QtHost::refresh() {
  Window* top = system_.topmost();
  if (shown_ == nullptr || !(*shown_ == Shown::of(top))) rebuild(top);
  if (top != nullptr && menuBar_ != nullptr) menuBar_->syncEnabled(top->menu());
  client_->update();
  if (system_.quitRequested() && !closing_) {
    closing_ = true;
    topLevel_->close();
    QCoreApplication::quit();
  }
}

void QtHost::rebuild(Window* top) {
  shown_ = std::make_unique<Shown>(Shown::of(top));
  topLevel_->setWindowTitle(top != nullptr ? QString::fromStdString(top->caption()) : QString());

  // The old widgets may be in the middle of emitting the signal that led here.
  for (QPointer<QPushButton>& button : buttons_) {
    if (button == nullptr) continue;
    button->hide();
    button->deleteLater();
  }
  buttons_.clear();
  if (menuBar_ != nullptr) {
    menuBar_->hide();
    menuBar_->deleteLater();
  }

  menuBar_ = new HostMenuBar(
      top != nullptr ? top->menu().menuTemplate() : nullptr,
      [this](int id) { system_.chooseMenuItem(id); }, topLevel_.get());
  layout_->setMenuBar(menuBar_);
  menuBar_->show();

  if (top != nullptr) {
    QFont buttonFont = client_->font();
    buttonFont.setBold(true);
    for (const PushButton& b : top->buttons()) {
      auto* button = new QPushButton(QString::fromStdString(b.text), client_);
      button->setFont(buttonFont);
      button->setGeometry(b.rect.left, b.rect.top, b.rect.width(), b.rect.height());
      button->setAutoDefault(false);
      const int id = b.id;
      QObject::connect(button, &QPushButton::clicked, button, [this, top, id] {
        // The button may outlive its window by a moment (deleteLater).
        if (system_.isOpen(top)) system_.clickButton(*top, id);
      });
      button->show();
      buttons_.emplace_back(button);
    }
  }

  const int barHeight = menuBar_->heightForWidth(Canvas::kWidth) > 0
                            ? menuBar_->heightForWidth(Canvas::kWidth)
                            : menuBar_->sizeHint().height();
  topLevel_->setFixedSize(Canvas::kWidth, barHeight + Canvas::kHeight);
}

void QtHost::systemClose() {
  if (closing_) return;
  closing_ = true;
  // The system's Close is not guarded by the screen state: the main window goes with every
  // screen it owns.
  if (!system_.windows().empty()) system_.close(*system_.windows().front());
  QCoreApplication::quit();
}

QImage QtHost::grabClientArea(int scale) {
  scale = std::max(1, scale);
  QImage image(Canvas::kWidth * scale, Canvas::kHeight * scale, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(colors::kLightGrey.toArgb()));
  image.setDevicePixelRatio(scale);
  client_->render(&image);
  image.setDevicePixelRatio(1);
  return image;
}

}  // namespace tessaril
