#pragma once
// A single-line edit with a small button at its right end.

#include <QLineEdit>

class QToolButton;

class TButtonEdit : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr int kButtonWidth = 15;

  explicit TButtonEdit(QWidget* parent = nullptr);

  QToolButton* Button() const { return button_; }

 signals:
  void ButtonClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* button_;
};
