// A static text drawn in our bitmap font, word-wrapped to its width, as dialog texts are shown.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

namespace tessaril {

class BitmapTextLabel : public QWidget {
 public:
  BitmapTextLabel(std::string text, bool centred, QWidget* parent);

  const std::string& text() const { return text_; }
  // The text as wrapped for the current width, one line per 16-pixel row.
  std::vector<std::string> lines() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage render() const;

  std::string text_;
  bool centred_;
};

}  // namespace tessaril
