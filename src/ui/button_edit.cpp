/*
 * Keeps a tool button inside the line edit and passes its click on as ButtonClicked; the right
 * text margin keeps text from running under it.
 */
#include "ui/button_edit.h"

#include <QStyle>
#include <QToolButton>

TButtonEdit::TButtonEdit(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this)) {
  button_->setText(QStringLiteral("…"));
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setCursor(Qt::ArrowCursor);
  button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  setTextMargins(0, 0, kButtonWidth, 0);
  connect(button_, &QToolButton::clicked, this, &TButtonEdit::ButtonClicked);
}

void TButtonEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  // At width 200 and frame 2 the button starts at 200 - 2 - 15 = 183.
  button_->setGeometry(width() - frame - kButtonWidth, frame, kButtonWidth, height() - 2 * frame);
}
